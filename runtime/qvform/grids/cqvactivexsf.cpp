/*
 * Shows the rows of a temporary table in a grid view and keeps table, model and view in step.
 * LoadObj leads to LoadSf, which fills the table under qv_sfalias through loadrec, and SetADO then
 * attaches the model or resets it. The table is exclusive while it is emptied and filled or an
 * index is built, and shared otherwise. Sort reorders the same rows through an index without
 * loading them again, and DeleteTemp detaches the model before the files go.
 */
#include "runtime/qvform/grids/cqvactivexsf.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "platform/desktop/key_codes.h"
#include "platform/registry/registry.h"
#include "platform/tables/index_file.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "runtime/qvform/form/qvform.h"
#include "runtime/qvform/grids/busy.h"
#include "runtime/qvform/grids/grid_rows.h"

namespace {

constexpr const char* kSettingsKey = "Software\\Qavoren\\TempTables";

namespace key = desktop::key;

void erase(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// Closes the table open under alias and opens its file again under the alias in the same
// work area.
void reopen(const std::string& alias, tables::Mode mode) {
  const int area = tables::area_of(alias);
  // The path is taken while the table is still open, because the close below ends it. The area is
  // selected so that use() opens there, and callers go on with tables::current().
  const std::string path = tables::get(alias).path().string();
  tables::select(area);
  tables::close_area(area);
  tables::use(path, alias, tables::OpenOptions{mode});
}

// A missing value and one that is not a string both give an empty text.
std::string setting(const char* name) {
  const auto value = registry::read_value(registry::Root::local_machine, kSettingsKey, name);
  return value && value->type == registry::Type::string ? value->data : std::string();
}

}  // namespace

CQvActiveXSf::CQvActiveXSf(forms::Container* parent)
    : QWidget(parent->container_widget()), SubfileBase(this, parent, "Olecontrol", kMarks | kFrmNo) {
  setFocusPolicy(Qt::TabFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new grid::GridView(this);
  layout->addWidget(view_);
  setFocusProxy(view_);
  view_->installEventFilter(this);

  qv_loadall = true;
}

// The model is a member and is destroyed before the base class deletes the child view, so the view
// must let go of it first.
CQvActiveXSf::~CQvActiveXSf() { view_->set_table_model(nullptr); }

// Columns reach the model only when SetADO creates it; one added later appears after ResetADO and
// another SetADO.
void CQvActiveXSf::AddColumn(const std::string& source, const std::string& caption, int width) {
  columns_.push_back({QString::fromStdString(caption), source, Qt::AlignLeft | Qt::AlignVCenter, width});
}

int CQvActiveXSf::ActiveRow() const { return view_->current_row() + 1; }

// Counts from 1 at the first visible row: current row 12 with top row 10 gives 3. Without a
// current row it is 0.
int CQvActiveXSf::RelativeRow() const {
  const int row = view_->current_row();
  return row < 0 ? 0 : row - view_->top_row() + 1;
}

int CQvActiveXSf::RowHeight() const { return view_->row_height(); }

void CQvActiveXSf::SetADO() {
  if (!model_) {
    model_ = std::make_unique<grid::TableModel>(qv_sfalias);
    model_->set_columns(columns_);
    view_->set_table_model(model_.get());
  } else {
    model_->reset();
  }
  view_->follow_record();
}

void CQvActiveXSf::ResetADO() {
  // The view is detached before the model is destroyed, so it never holds a dangling pointer.
  view_->set_table_model(nullptr);
  model_.reset();
}

void CQvActiveXSf::Init() { createtemp(); }

void CQvActiveXSf::LoadObj(int kind) {
  if (kind != 3 && kind != 4) return;
  LoadSf(0);
  clearoutctrls();
}

// Kind 0 empties the table and loads from the start, kind 1 does nothing, and other kinds go on
// adding to the rows already there. Each loadrec call reports through status, and the loop runs as
// long as it stays 0.
void CQvActiveXSf::LoadSf(int kind) {
  if (kind == 1) return;
  {
    grid_rows::RememberCurrent remember;
    int status = 0;
    std::uint32_t first = 0;
    tables::select(qv_sfalias);
    if (kind == 0) {
      qv_all_loaded = false;
      qv_old_row = 0;
      reopen(qv_sfalias, tables::Mode::exclusive);
      tables::current()->zap();
      qv_del_rec = 0;
      qv_rec_loaded = 0;
      loadrec(1, status);
      // Notes the record at which the first loadrec call left the selected table; the source table
      // returns to it once the rows are in.
      if (const tables::Table* t = tables::current()) first = grid_rows::recno(*t);
    }
    {
      const grid_busy::Hourglass hourglass;
      {
        const grid_busy::LockScreen lock(thisform());
        while (status == 0) loadrec(2, status);
        // Only the end of the source completes the rows; a failure leaves them incomplete.
        if (status == 1) qv_all_loaded = true;
        tables::select(qv_sfalias);
        tables::current()->go_top();
        if (first != 0 && !values::blank(qv_gridtbl) && tables::used(values::alltrim(qv_gridtbl))) {
          tables::select(values::alltrim(qv_gridtbl));
          grid_rows::go_to(*tables::current(), first);
        }
        loadvar();
      }
      reopen(qv_sfalias, tables::Mode::shared);
    }
  }
  SetADO();
}

// The order matters: the model lets go of the table, the table is closed, and only then are its
// files erased. Blank names are skipped, since a blank qv_sfname would otherwise make the file
// name just ".dbf".
void CQvActiveXSf::DeleteTemp() {
  ResetADO();
  if (!values::blank(qv_sfalias) && tables::used(values::alltrim(qv_sfalias)))
    tables::close(values::alltrim(qv_sfalias));
  if (!values::blank(qv_sfname)) tables::erase_table(values::alltrim(qv_sfname) + ".dbf");
  if (!values::blank(qv_sort_ix)) erase(values::alltrim(qv_sort_ix));
}

// Takes the heading to be one row high. With Top() 100, rows of 20 and relative row 3, the row
// spans 160 to 180, and both edges count as inside.
void CQvActiveXSf::UpdateSameRowVar(int y) {
  const int top = Top() + RelativeRow() * RowHeight();
  qv_same_row = top <= y && y <= top + RowHeight();
}

// Up and Page Up count only when there is a row above; Down and Page Down count even on the last
// row. A mouse press counts when UpdateSameRowVar found it outside the current row.
bool CQvActiveXSf::QV_isRowChange(bool mouse_down) {
  if (!qv_can_changerow) return false;
  if (mouse_down && !qv_same_row) return true;
  if ((last_key_ == key::kUp || last_key_ == key::kPageUp) && ActiveRow() > 1) return true;
  return last_key_ == key::kDown || last_key_ == key::kPageDown;
}

void CQvActiveXSf::SizeLastCol() {
  QHeaderView* header = view_->horizontalHeader();
  const int count = header->count();
  if (count == 0) return;
  int total = 0;
  for (int c = 0; c < count; ++c) total += header->sectionSize(c);
  // Widens the last column by 5 pixels a call, not by the whole gap: columns of 100 and 150 in a
  // width of 300 become 100 and 155.
  if (total < Width()) header->resizeSection(count - 1, header->sectionSize(count - 1) + 5);
}

void CQvActiveXSf::Sort(const std::string& expression, const names::Value& order) {
  const bool descending = grid_rows::descending(order);
  {
    grid_rows::RememberCurrent remember;
    // Kept in the member so that DeleteTemp can erase the index file later.
    qv_sort_ix = values::alltrim(qv_sfname) + tables::kOwnIndexExtension;
    // Outside a load the table is open shared, and a tag is built only exclusively: the
    // table is held exclusively for the build alone.
    reopen(qv_sfalias, tables::Mode::exclusive);
    tables::Table* exclusive = tables::current();
    const std::string field = values::alltrim(expression);
    // The whole field: texts are not cut to a part of them here.
    exclusive->build_tag({grid_rows::kSortTag, {grid_rows::sort_key(*exclusive, field, 0)}});
    reopen(qv_sfalias, tables::Mode::shared);
    tables::Table& temp = *tables::current();
    // The order is set on the table just reopened, since one set before the close would be lost
    // with it.
    temp.set_order(grid_rows::kSortTag, descending);
    temp.go_top();
    loadvar();
  }
  if (model_) model_->reset();
  Refresh();
}

void CQvActiveXSf::RestoreGridPos() {
  SubfileBase::RestoreGridPos();
  Refresh();
}

// Without a SourceDB setting the folder of the temporary table is used: a qv_sfname of C:\tmp\sf1
// gives C:\tmp.
std::string CQvActiveXSf::GetConnStr() const {
  std::string source_db = setting("SourceDB");
  if (source_db.empty() && !values::blank(qv_sfname))
    source_db = std::filesystem::path(values::alltrim(qv_sfname)).parent_path().string();
  return "DSN=" + setting("DSN") + ";UID=;PWD=;SourceDB=" + source_db +
         ";SourceType=DBF;Exclusive=No;BackgroundFetch=No;Collate=Machine;";
}

// Keeps the model and only has it refreshed; before the first load there is no model and just the
// view is updated.
void CQvActiveXSf::Refresh() {
  if (model_) model_->refresh();
  view_->follow_record();
}

// Only notes the key for QV_isRowChange and lets the event go on to the view, which does the
// moving. Other keys leave last_key_ as it was.
bool CQvActiveXSf::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Up: last_key_ = key::kUp; break;
      case Qt::Key_PageUp: last_key_ = key::kPageUp; break;
      case Qt::Key_Down: last_key_ = key::kDown; break;
      case Qt::Key_PageDown: last_key_ = key::kPageDown; break;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}
