#include "runtime/qvform/grids/qvheader.h"

#include <memory>

#include "platform/names/variables.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "runtime/qvform/grids/cqvsubfile.h"
#include "runtime/qvform/grids/gridmenu.h"

namespace {

// True iff the expression names a memo field of the table open under alias.
bool names_memo_field(const std::string& alias, const std::string& expression) {
  const tables::Table* table = tables::find(alias);
  if (table == nullptr) return false;
  for (const tables::Field& f : table->fields())
    if (f.type == tables::FieldType::memo && values::iequals(values::alltrim(expression), f.name)) return true;
  return false;
}

}  // namespace

QVHeader::QVHeader(CQvColumn& column) : column_(column) {}

QVHeader& QVHeader::Install(CQvColumn& column, std::string attname) {
  auto header = std::make_unique<QVHeader>(column);
  header->Caption = column.Header1().Caption;
  header->qv_attname = std::move(attname);
  QVHeader& installed = *header;
  column.SetHeader(std::move(header));
  return installed;
}

void QVHeader::RightClick() {
  // The menu works on the grid whose alias qvsubf holds: this header's, even when another
  // grid of the form had the focus last.
  if (names::Variable* qvsubf = names::find_variable("qvsubf")) qvsubf->value = column_.Parent().qv_sfalias;
  gridmenu();
}

void QVHeader::Click() {
  CQvSubFile& grid = column_.Parent();
  if (values::alltrim(qv_attname).empty() || !grid.qv_allowclicksort) return;
  if (names_memo_field(grid.qv_sfalias, qv_attname)) return;
  grid.qv_clicksortorder = grid.qv_clicksortorder == "A" ? "D" : "A";
  grid.Sort(qv_attname, names::Value(grid.qv_clicksortorder));
  grid.qv_restore_after_load = false;
}
