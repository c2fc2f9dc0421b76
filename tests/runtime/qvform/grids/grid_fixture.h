// A form with one grid subfile over a temporary table, fed by a source of numbered rows,
// whose hooks count their calls; cell controls that answer validation as the test says.
#pragma once

#include <QLineEdit>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/tables/tables.h"
#include "runtime/qvform/controls/cqvdatacontrol.h"
#include "runtime/qvform/form/qvform.h"
#include "runtime/qvform/grids/cqvsubfile.h"

// A text field, or a cell editor when its parent is a grid's column: records its
// validations, fails them when told.
class CellProbe : public QLineEdit, public CQVDataControl {
 public:
  explicit CellProbe(forms::Container* parent)
      : QLineEdit(parent->container_widget()), CQVDataControl(this, parent, "Textbox") {}
  bool valid = true;
  int validated = 0;

  bool HasValue() const override { return true; }
  forms::Variant Value() const override { return text().toStdString(); }
  void SetValue(const forms::Variant& v) override { setText(QString::fromStdString(forms::to_text(v))); }
  bool ValidObj() override {
    ++validated;
    return valid;
  }
};

// The source holds rows 1 to size: ID the row's number, NAME "row <n>" (or the text of
// names when given). The hook counts its calls by kind.
class CountingGrid : public CQvSubFile {
 public:
  explicit CountingGrid(forms::Container* parent) : CQvSubFile(parent) {}

  int source_size = 100;
  int end_status = 1;  // the status the hook sets when the source has no further row
  std::vector<std::string> names;
  std::map<int, int> loadrec_calls;  // by kind
  int loadvar_calls = 0;
  int appendrow_calls = 0;
  int total_loadrec() const {
    int n = 0;
    for (const auto& [kind, count] : loadrec_calls) n += count;
    return n;
  }
  void reset_counts() {
    loadrec_calls.clear();
    loadvar_calls = 0;
    appendrow_calls = 0;
  }

  void createtemp() override {
    CreateTempTable({tables::number_field("ID", 8), tables::text_field("NAME", 120), tables::memo_field("NOTES")});
  }
  void loadrec(int kind, int& status) override {
    ++loadrec_calls[kind];
    if (kind == 1) next_ = 0;
    if (next_ >= source_size) {
      status = end_status;
      return;
    }
    ++next_;
    tables::Table& temp = tables::get(qv_sfalias);
    const std::string name =
        next_ <= static_cast<int>(names.size()) ? names[next_ - 1] : "row " + std::to_string(next_);
    temp.append({{"ID", double(next_)}, {"NAME", name}});
    ++qv_rec_loaded;
    status = 0;
  }
  void loadvar() override { ++loadvar_calls; }
  void AppendRow() override { ++appendrow_calls; }

 private:
  int next_ = 0;
};

class GridForm : public QVForm {
 public:
  GridForm() {
    SetName("frmgrid");
    resize(400, 320);
    grid = new CountingGrid(this);
    grid->SetName("grd1");
    grid->setGeometry(20, 20, 300, 250);
    grid->SetRowHeight(22);
    grid->SetHeaderHeight(20);
    grid->AddColumn("ID", "Id", 60);
    grid->AddColumn("NAME", "Name", 200);
  }
  CountingGrid* grid;
};

// The temporary table's ID of every live row in the grid's current order.
inline std::vector<int> shown_ids(CQvSubFile& grid) {
  std::vector<int> ids;
  tables::Table& temp = tables::get(grid.qv_sfalias);
  const std::uint32_t was = temp.eof() ? 0 : temp.recno();
  for (temp.go_top(); !temp.eof(); temp.skip(1))
    if (!temp.deleted()) ids.push_back(static_cast<int>(temp.number("ID")));
  if (was != 0) temp.go_to(was);
  return ids;
}
