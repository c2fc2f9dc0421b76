// CQvSubFile: the temporary table, loading and paging, sorting, positions, refresh and
// the frame.
#include <QCursor>
#include <QHeaderView>
#include <QScrollBar>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/names/variables.h"
#include "platform/tables/index_file.h"
#include "platform/tables/tables.h"
#include "platform/tables/temp_dir.h"
#include "platform/values/text.h"
#include "runtime/qvform/controls/cqvlabel.h"
#include "runtime/qvform/form/qvform.h"
#include "runtime/qvform/grids/busy.h"
#include "runtime/qvform/grids/cqvsubfile.h"
#include "runtime/qvform/grids/grid_rows.h"

namespace {

using grid_busy::Hourglass;
using grid_busy::LockScreen;

// A text sort key is cut to this many characters.
constexpr std::size_t kSortKeyWidth = 100;

// The error code overload of remove does not throw for a missing or locked file, so the rest of a
// cleanup still runs.
void remove_file(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// The memo file beside a table: the same base name with ".fpt" (or ".dbt"), in any case.
void remove_with_extensions(const std::string& base, std::initializer_list<const char*> extensions) {
  for (const char* ext : extensions) {
    remove_file(base + ext);
    remove_file(base + values::upper(ext));
  }
}

// Writes only to a qvsubf variable that already exists; none is created here.
void publish_alias(const std::string& alias) {
  if (names::Variable* qvsubf = names::find_variable("qvsubf")) qvsubf->value = alias;
}

}  // namespace

void CQvSubFile::CreateTempTable(const std::vector<tables::Field>& fields) {
  const std::filesystem::path path = tables::new_temp_name("sf", ".dbf");
  std::unique_ptr<tables::Table> table = tables::Table::create(path.string(), fields);
  // The guard has to be in place before select_free, which moves the selection to another work
  // area.
  grid_rows::RememberCurrent remember;
  tables::select_free();
  const std::string alias = values::upper(path.stem().string());
  tables::use(std::move(table), alias);
  // The path is kept without its extension because DeleteTemp and Sort append their own. A file
  // sf12.dbf gives a name ending in sf12 and the alias SF12.
  qv_sfname = (path.parent_path() / path.stem()).string();
  qv_sfalias = alias;
}

void CQvSubFile::Init() {
  // createtemp has to run first: the lines below use the qv_sfalias it leaves behind.
  createtemp();
  SetRecordSource(qv_sfalias);
  publish_alias(qv_sfalias);
}

// Publishes the alias again, then refreshes the form's controls of five base classes only. The
// class name is compared in upper case, so its spelling does not matter. Without a form, only the
// alias is published.
void CQvSubFile::RefreshFix() {
  publish_alias(qv_sfalias);
  forms::Form* f = form();
  if (f == nullptr) return;
  for (forms::Control* c : f->Controls()) {
    const std::string base = values::upper(c->BaseClass());
    if (base == "TEXTBOX" || base == "OPTIONGROUP" || base == "COMBOBOX" || base == "CHECKBOX" || base == "EDITBOX")
      c->Refresh();
  }
}

void CQvSubFile::DeleteTemp() {
  if (!qv_sfalias.empty() && tables::used(qv_sfalias)) {
    // The grid lets go of the table before it is closed, so the view is not left attached to an
    // alias that no longer exists.
    SetRecordSource("");
    tables::close(qv_sfalias);
  }
  const std::string base = values::alltrim(qv_sfname);
  // Files are removed even when the table was not open. An empty base is left out, since the names
  // would shrink to bare extensions such as ".dbf".
  if (!base.empty()) remove_with_extensions(base, {".dbf", ".fpt", ".dbt", tables::kOwnIndexExtension});
  if (!values::alltrim(qv_sort_ix).empty()) remove_file(values::alltrim(qv_sort_ix));
}

double CQvSubFile::SfLines() const {
  // With a height of 210, a header of 20 and rows of 20 this gives 9.5, which NeedLoad rounds up
  // to a page of 10.
  return static_cast<double>(Height() - HeaderHeight()) / static_cast<double>(RowHeight());
}

// A page is due when the pointer's row plus the visible lines passes the live rows. With 30 rows
// and 9.5 lines, row 20 gives 29.5 and fetches nothing, while row 21 gives 30.5 and asks for 10.
// The active row must also have moved below qv_old_row, unless qv_need_load asks for the page. A
// pointer on no shown row counts as position 0.
int CQvSubFile::NeedLoad() {
  tables::Table* table = tables::find(qv_sfalias);
  if (table == nullptr) return 0;
  const double lines = SfLines();
  // Paging follows the rows as they are shown (the current order), not record numbers.
  const std::optional<std::size_t> row = grid_rows::row_of(*table, grid_rows::recno(*table));
  const double position = row ? static_cast<double>(*row) : 0.0;
  const bool due = position + lines > static_cast<double>(grid_rows::live_count(*table));
  if (due && (ActiveRow() > qv_old_row || qv_need_load)) {
    // The request is used up only when a page is really due; otherwise it stays set for a later
    // call.
    qv_need_load = false;
    return static_cast<int>(std::ceil(lines));
  }
  return 0;
}

// Drives the loadrec hook: 1 opens a full reload, 2 asks for one more row, and a status other than
// 0 ends the loop. Afterwards the pointer is placed, loadvar runs and the view is refreshed. The
// work area selected by the caller is selected again on every return.
void CQvSubFile::LoadSf(int kind) {
  grid_rows::RememberCurrent remember;
  int status = 0;
  std::uint32_t remembered = 0;
  std::uint32_t first = 0;
  tables::select(qv_sfalias);
  double n = 0;
  if (kind == 0) {
    qv_all_loaded = false;
    qv_old_row = 0;
    // The grid is detached while the table is emptied and attached again afterwards, so the view
    // does not keep rows whose records are gone.
    SetRecordSource("");
    tables::current()->zap();
    SetRecordSource(qv_sfalias);
    qv_del_rec = 0;
    qv_rec_loaded = 0;
    // The opening loadrec(1) counts as one row. With 9.5 lines n is 8.5, so the loop asks for 9
    // more and the page comes to 10.
    n = SfLines() - 1;
    // A value other than -1 is the position QVRefreshSf wants to return to, so at least that many
    // further rows are requested: 40 here means 40 passes of the loop, even if only 10 lines are
    // visible.
    if (qv_refreshkeeppos != -1) n = std::max<double>(qv_refreshkeeppos, SfLines() - 1);
    loadrec(1, status);
    if (tables::Table* t = tables::current()) first = grid_rows::recno(*t);
  } else if (kind == 1) {
    if (qv_all_loaded) return;
    n = NeedLoad();
    if (n > 0) {
      tables::select(qv_sfalias);
      // The pointer's record is noted before loadrec moves it. The row fetched here is part of the
      // page, hence the n -= 1: a page of 10 leaves 9 for the loop.
      remembered = grid_rows::recno(*tables::current());
      loadrec(2, status);
      n -= 1;
    }
  }
  {
    Hourglass hourglass;
    {
      LockScreen lock(thisform());
      int loaded = 0;
      // qv_loadall overrides the count, so the loop then runs until the hook reports a status,
      // even when NeedLoad returned 0.
      while (status == 0 && (loaded < n || qv_loadall)) {
        loadrec(2, status);
        ++loaded;
      }
    }
    // Status 1 is the end of the rows; any other value a failure that the hook reported:
    // the list is then not complete, and no row is appended under it.
    if (status == 1) {
      AppendRow();
      qv_all_loaded = true;
    }
    if (kind == 0) {
      LockScreen lock(thisform());
      tables::select(qv_sfalias);
      tables::Table& temp = *tables::current();
      temp.go_top();
      Refresh();
      // The record number noted after loadrec(1) puts qv_gridtbl back on the first row's record
      // before loadvar runs, because the loop may have moved that table on.
      if (first != 0 && !qv_gridtbl.empty()) {
        tables::select(qv_gridtbl);
        grid_rows::go_to(*tables::current(), first);
      }
      loadvar();
    } else if (kind == 1) {
      if (remembered != 0) {
        LockScreen lock(thisform());
        tables::select(qv_sfalias);
        tables::Table& temp = *tables::current();
        grid_rows::go_to(temp, remembered);
        // Moves on from the old row by the rest of the page: after a page of 10 the pointer is 9
        // rows further down. LoadGridRows undoes this when qv_restore_after_load is set.
        if (n > 1) temp.skip(static_cast<long>(std::ceil(n)));
      }
      // The skip can run past the last row; stepping back gives loadvar a real record.
      if (tables::Table* t = tables::current(); t != nullptr && t->eof()) t->skip(-1);
      loadvar();
    }
  }
  Refresh();
  if (qv_auto_go_top && kind == 0 && (ActiveRow() == 0 || ActiveColumn() == 0)) ActivateEnabledCell();
}

// LoadSf moves the pointer while it pages, so the record is noted first and found again by number
// afterwards. The view is refreshed only if that record's row is no longer the active one. With
// qv_loadall set there is no paging to do.
void CQvSubFile::LoadGridRows() {
  if (qv_loadall) return;
  tables::Table* table = tables::find(qv_sfalias);
  if (table == nullptr) return;
  const std::uint32_t remembered = grid_rows::recno(*table);
  LoadSf(qv_rec_loaded > 0 ? 1 : 0);
  if (remembered != 0 && qv_restore_after_load) {
    const std::optional<std::size_t> row = grid_rows::row_of(*table, remembered);
    if (row && static_cast<int>(*row) != ActiveRow()) {
      tables::select(qv_sfalias);
      table->go_to(remembered);
      Refresh();
    }
  }
  SF(3);
}

// A page up (2) fetches nothing and only turns restoring on again, which a press on the scroll bar
// had turned off. The temporary table stays selected on return.
void CQvSubFile::Scrolled(int direction) {
  tables::select(qv_sfalias);
  if (qv_all_loaded) return;
  if (direction == 0 || direction == 1 || direction == 3)
    LoadGridRows();
  else if (direction == 2)
    qv_restore_after_load = true;
}

void CQvSubFile::MouseDown(int button, int shift, int x, int y) {
  (void)button, (void)shift;
  if (qv_all_loaded) return;
  // A press on the scroll bar notes its height and turns restoring off, so that a page loaded on
  // release does not pull the grid back to the old row.
  if (GridHitTest(x, y) == 17) {
    qv_sb_row = y;
    qv_restore_after_load = false;
  }
}

void CQvSubFile::MouseUp(int button, int shift, int x, int y) {
  (void)button, (void)shift, (void)x;
  // Only a release below the noted height loads: pressed at 40 and released at 90 fetches a page,
  // released at 30 does not. The flag is set after the load because LoadGridRows reads it.
  if (y > qv_sb_row) {
    LoadGridRows();
    qv_restore_after_load = true;
  }
}

void CQvSubFile::SizeLastCol() {
  if (ColumnCount() == 0) return;
  int total = 0;
  for (int c = 1; c <= ColumnCount(); ++c) total += Columns(c)->Width();
  // The last column grows by a fixed 5 pixels per call, not by the whole gap: columns totalling
  // 290 in a grid of 300 become 295.
  if (total < Width()) Columns(ColumnCount())->SetWidth(Columns(ColumnCount())->Width() + 5);
}

void CQvSubFile::Sort(const std::string& expression, const names::Value& order) {
  const bool descending = grid_rows::descending(order);
  grid_rows::RememberCurrent remember;
  // Noted so that DeleteTemp can remove the index file along with the table.
  qv_sort_ix = values::alltrim(qv_sfname) + tables::kOwnIndexExtension;
  tables::select(qv_sfalias);
  // A partly loaded grid loads the rest first: later pages would otherwise fall into the
  // middle of the sorted rows.
  if (!qv_all_loaded) {
    load_remaining_rows();
    tables::select(qv_sfalias);
  }
  tables::Table& temp = *tables::current();
  const std::string field = values::alltrim(expression);
  temp.build_tag({grid_rows::kSortTag, {grid_rows::sort_key(temp, field, kSortKeyWidth)}});
  temp.set_order(grid_rows::kSortTag, descending);
  // The pointer goes to the first row in the new order before Refresh, which moves the active cell
  // to it; loadvar then works from that row.
  temp.go_top();
  rows_reordered_ = true;
  Refresh();
  loadvar();
}

// The frame is built once; later calls return at once. Both colours are ignored in favour of fixed
// white and black.
void CQvSubFile::QVSfBorder(int fore_colour, int back_colour) {
  (void)fore_colour, (void)back_colour;
  // The call is qualified because QTableView brings in QObject's parent() as well.
  forms::Container* holder = forms::Control::parent();
  if (holder == nullptr || border_outer_ != nullptr) return;
  const auto rect = [&](const std::string& suffix, int top, int left, int width, int height, const char* style) {
    auto* r = new CQVRect(holder);
    r->SetName(Name() + suffix);
    r->setGeometry(left, top, width, height);
    r->setStyleSheet(style);
    r->SetVisible(true);
    r->lower();
    return r;
  };
  // For a grid at left 100 the black frame covers 91 to 100 and the white one 92 to 100, one pixel
  // lower. The raise calls below stack white over black and the grid over both, which hides the
  // shared column at 100.
  border_inner_ = rect("QVSfRct2", Top() + 1, Left() - 8, 9, Height() - 1,
                       "QFrame { border: 1px solid rgb(255,255,255); background: rgb(255,255,255); }");
  border_outer_ = rect("QVSfRct", Top(), Left() - 9, 10, Height(),
                       "QFrame { border: 1px solid rgb(0,0,0); background: transparent; }");
  border_outer_->raise();
  border_inner_->raise();
  raise();
}

// The two frame parts are siblings of the grid, not children, so they have to be shown and hidden
// along with it.
void CQvSubFile::Visible_ASSIGN(bool visible) {
  SetVisible(visible);
  if (border_outer_ != nullptr) {
    border_outer_->SetVisible(visible);
    if (border_inner_ != nullptr) border_inner_->SetVisible(visible);
  }
}

void CQvSubFile::QVRefreshSf(bool move_focus) {
  QVForm* f = thisform();
  const bool keep = f != nullptr && f->qv_refkeep;
  std::uint32_t p = 0;
  if (keep) {
    tables::select(qv_sfalias);
    p = grid_rows::recno(*tables::current());
    // Tells the full reload inside LoadObj(3) how far to load, so that this record is fetched
    // again. It goes back to -1 below, or later reloads would also load that far.
    qv_refreshkeeppos = static_cast<int>(p);
  }
  CallRefreshEvent();
  LoadObj(3);
  if (keep) {
    tables::select(qv_sfalias);
    tables::Table& temp = *tables::current();
    qv_restore_after_load = true;
    qv_refreshkeeppos = -1;
    // The reload may bring fewer rows than before; the pointer then stays where the reload left
    // it.
    if (p != 0 && p <= temp.record_count()) {
      temp.go_to(p);
      Refresh();
      loadvar();
    }
  }
  if (qv_repos) QVReposSf();
  if (move_focus && f != nullptr && f->qv_setfocus_allowed) SetFocus();
  NoDataMsg();
}

void CQvSubFile::QVRefreshKeep() {
  QVForm* f = thisform();
  // QVRefreshSf reads this flag once at its start, so it must be set before the call. It ends up
  // false whatever it was before.
  if (f != nullptr) f->qv_refkeep = true;
  QVRefreshSf();
  if (f != nullptr) f->qv_refkeep = false;
}

void CQvSubFile::QVSetRepos(const names::Value& value) {
  (void)value;
  qv_repos = true;
}
