#include "runtime/qvform/grids/xsubfile.h"

#include "platform/desktop/dialogs.h"
#include "platform/forms/form.h"
#include "platform/names/names.h"
#include "platform/names/variables.h"
#include "platform/tables/tables.h"
#include "platform/tables/temp_dir.h"
#include "platform/values/text.h"
#include "runtime/qvform/grids/cqvsubfile.h"
#include "runtime/qvform/grids/grid_export.h"
#include "runtime/qvform/grids/grid_listing.h"
#include "runtime/qvform/reports/qvrptdll.h"
#include "runtime/qvshellf/shell_functions.h"
#include "startup/ground/errmw.h"
#include "startup/ground/localized.h"
#include "startup/ground/shared.h"

namespace {

constexpr Localized kNoGrid{
    "No hay una grilla para listar.",
    "Não há uma grade para listar.",
    "Non c'è una griglia da elencare.",
    "There is no grid to list.",
};
constexpr Localized kNoGridToExport{
    "No hay una grilla para exportar.",
    "Não há uma grade para exportar.",
    "Non c'è una griglia da esportare.",
    "There is no grid to export.",
};
// The save question of the export: its title and its file types (desktop/file_filter.h).
constexpr Localized kExportTitle{"Exportar a un archivo", "Exportar para um arquivo", "Esporta in un file",
                                 "Export to a file"};
constexpr Localized kExportTypes{
    "Libro de cálculo:xlsx;Valores separados por comas:csv;Texto:txt",
    "Pasta de trabalho:xlsx;Valores separados por vírgulas:csv;Texto:txt",
    "Cartella di lavoro:xlsx;Valori separati da virgole:csv;Testo:txt",
    "Workbook:xlsx;Comma-separated values:csv;Text:txt",
};
// %1 is the file, %2 the reason.
constexpr Localized kNotExported{
    "No se exportó a \"%1\": %2",
    "Não foi exportado para \"%1\": %2",
    "Non esportato in \"%1\": %2",
    "Not exported to \"%1\": %2",
};

void say(const Localized& text) { qv_errmw(in_language(text, shared().qv_msgl)); }

// The alias in qvsubf when a table is open under it; empty otherwise.
std::string published_alias() {
  const names::Variable* qvsubf = names::find_variable("qvsubf");
  if (qvsubf == nullptr) return {};
  const std::string alias = values::alltrim(names::to_text(qvsubf->value));
  return !alias.empty() && tables::used(alias) ? alias : std::string();
}

void list_on_printer() {
  const std::string alias = published_alias();
  if (alias.empty()) return say(kNoGrid);
  CQvSubFile* grid = grid_showing(alias);
  if (grid != nullptr) load_rest(*grid);
  const GridListing listing = grid_listing(alias, grid);
  QVRptDLL out;
  int hdc = 0, x = 1440, y = 1440;
  out.QvRVSetLanguage(shared().qv_msgl);
  // To the preview window, portrait A4, from which the user prints.
  if (out.QvPrInit(hdc, 1, x, y, 0, "", "", "", 0, 1, 9, 0, 0, 0, 1, 0, 0, 2, 1) != 1) return;
  out.QvSetDocName(hdc, listing.title);
  draw_grid_listing(out, hdc, listing);
  out.QvEndDoc(hdc, 0);
  out.QvEndPrn(hdc, 0);
}

// The name of the grid's file for the spreadsheet program: its form's caption, else the alias.
std::string sheet_stem(const std::string& alias, const CQvSubFile* grid) {
  const forms::Form* form = grid != nullptr ? grid->form() : nullptr;
  return form != nullptr && !values::alltrim(form->Caption()).empty() ? values::alltrim(form->Caption()) : alias;
}

// Writes the rows into a new workbook in the private temporary directory, which the
// desktop's spreadsheet program then opens.
void open_in_spreadsheet() {
  const std::string alias = published_alias();
  if (alias.empty()) return say(kNoGridToExport);
  CQvSubFile* grid = grid_showing(alias);
  const std::filesystem::path file = tables::new_temp_name(sheet_stem(alias, grid), ".xlsx");
  if (export_grid_rows(alias, grid, file)) OpenDocument(file.string());
}

// Asks for the file and writes the rows there; a cancel writes nothing.
void export_to_file() {
  const std::string alias = published_alias();
  if (alias.empty()) return say(kNoGridToExport);
  CQvSubFile* grid = grid_showing(alias);
  desktop::FileQuestion question;
  question.filter = in_language(kExportTypes, shared().qv_msgl);
  question.title = in_language(kExportTitle, shared().qv_msgl);
  question.name = sheet_stem(alias, grid) + ".xlsx";
  const std::string target = desktop::dialogs().save_file(question);
  if (target.empty()) return;
  std::string error;
  if (export_grid_file(alias, grid, target, error) || error.empty()) return;
  // The reason goes in first: it stands after the file in every language.
  std::string text = in_language(kNotExported, shared().qv_msgl);
  text.replace(text.find("%2"), 2, error);
  text.replace(text.find("%1"), 2, target);
  qv_errmw(text);
}

}  // namespace

void xsubfile(const std::string& mode) {
  if (names::text_procedures().contains("xsubfile")) return names::text_procedures().run("xsubfile", mode);
  default_xsubfile(mode);
}

void default_xsubfile(const std::string& mode) {
  const std::string m = values::upper(values::alltrim(mode));
  if (m == "PRN") return list_on_printer();
  if (m == "MSE") return open_in_spreadsheet();
  export_to_file();
}
