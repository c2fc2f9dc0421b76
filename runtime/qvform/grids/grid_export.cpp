#include "runtime/qvform/grids/grid_export.h"

#include "platform/office/files.h"
#include "platform/office/temp_beside.h"
#include "platform/tables/tables.h"
#include "platform/tables/temp_dir.h"
#include "platform/values/text.h"
#include "runtime/qvform/grids/cqvsubfile.h"
#include "runtime/qvform/grids/cqvsubtrn.h"
#include "runtime/qvform/grids/grid_listing.h"
#include "runtime/qvform/grids/grid_rows.h"
#include "runtime/qvoffice/xls_export.h"

namespace {

// Hides the deleted records for as long as it lives: the grid shows live rows only,
// whatever the setting, and so does its export.
class LiveRowsOnly {
 public:
  LiveRowsOnly() : was_(tables::hide_deleted()) { tables::set_hide_deleted(true); }
  ~LiveRowsOnly() { tables::set_hide_deleted(was_); }
  LiveRowsOnly(const LiveRowsOnly&) = delete;
  LiveRowsOnly& operator=(const LiveRowsOnly&) = delete;

 private:
  bool was_;
};

// Leaves the insertion row of a transaction grid (its last row) out of the export for as
// long as it lives: it is no line yet.
class InsertionRowOut {
 public:
  InsertionRowOut(const CQvSubFile* grid, tables::Table& table) : table_(table) {
    if (dynamic_cast<const CQvSubTrn*>(grid) == nullptr || table.live_count() == 0) return;
    record_ = table.record_at(table.live_count() - 1);
    table.go_to(record_);
    table.mark_deleted();
  }
  ~InsertionRowOut() {
    if (record_ == 0) return;
    table_.go_to(record_);
    table_.recall();
  }
  InsertionRowOut(const InsertionRowOut&) = delete;
  InsertionRowOut& operator=(const InsertionRowOut&) = delete;

 private:
  tables::Table& table_;
  std::uint32_t record_ = 0;
};

}  // namespace

void load_rest(CQvSubFile& grid) {
  if (grid.qv_all_loaded) return;
  grid_rows::RememberCurrent remember;
  tables::Table& table = tables::get(grid.qv_sfalias);
  const std::uint32_t at = grid_rows::recno(table);
  const bool loadall = grid.qv_loadall;
  grid.qv_loadall = true;
  grid.LoadSf(grid.qv_rec_loaded > 0 ? 1 : 0);
  grid.qv_loadall = loadall;
  if (at == 0) return;
  grid_rows::go_to(table, at);
  grid.Refresh();
}

std::vector<std::string> export_titles(const std::string& alias, const CQvSubFile* grid) {
  std::vector<std::string> titles;
  for (const tables::Field& field : tables::get(alias).fields()) {
    std::string title = field.name;
    for (int i = 1; grid != nullptr && i <= grid->ColumnCount(); ++i) {
      const CQvColumn* column = grid->Columns(i);
      if (values::iequals(control_source_field(column->ControlSource), field.name)) {
        title = column->Header1().Caption;
        break;
      }
    }
    titles.push_back(title);
  }
  return titles;
}

bool export_grid_rows(const std::string& alias, CQvSubFile* grid, const std::filesystem::path& file) {
  if (grid != nullptr) load_rest(*grid);
  grid_rows::RememberCurrent remember;
  tables::Table& table = tables::get(alias);
  const std::uint32_t at = grid_rows::recno(table);
  const std::vector<std::string> titles = export_titles(alias, grid);
  {
    LiveRowsOnly live;
    InsertionRowOut insertion_row(grid, table);
    QVXlsCre(file.string(), 1, 1, &titles, 0, std::nullopt, alias);
  }
  // QVXlsCre leaves the table after its last record; the grid's row stays where it was.
  grid_rows::go_to(table, at);
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

bool export_grid_file(const std::string& alias, CQvSubFile* grid, std::filesystem::path target, std::string& error) {
  error.clear();
  if (!target.has_extension()) target += ".xlsx";
  std::error_code ec;
  if (std::filesystem::exists(target, ec)) {
    office::Workbook old;
    if (!office::open_workbook(target.string(), ',', old, error)) return false;
  }
  // Written whole in the private directory first, then copied beside the target and
  // renamed over it.
  const std::filesystem::path written = tables::new_temp_name(target.stem().string(), target.extension().string());
  struct Erase {
    const std::filesystem::path& file;
    ~Erase() {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
    }
  } erase{written};
  if (!export_grid_rows(alias, grid, written)) return false;
  office::TempBeside beside(target.string());
  if (!beside.ok(error)) return false;
  std::filesystem::copy_file(written, beside.path(), std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    error = "\"" + target.string() + "\" cannot be written: " + ec.message();
    return false;
  }
  return beside.commit(error);
}
