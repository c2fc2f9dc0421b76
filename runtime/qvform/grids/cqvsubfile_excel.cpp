// CQvSubFile: the export of the rows to a spreadsheet.
#include "runtime/qvform/grids/cqvsubfile.h"
#include "startup/ground/errmw.h"
#include "startup/ground/localized.h"
#include "startup/ground/shared.h"

void CQvSubFile::ToExcel(const std::string& sheet, int row, int column, const std::string& title) {
  (void)sheet, (void)row, (void)column, (void)title;
  static constexpr Localized kNotAvailable{
      "La exportación a una planilla de cálculo no está disponible.",
      "A exportação para uma planilha não está disponível.",
      "L'esportazione in un foglio di calcolo non è disponibile.",
      "Export to a spreadsheet is not available.",
  };
  qv_errmw(in_language(kNotAvailable, shared().qv_msgl));
}
