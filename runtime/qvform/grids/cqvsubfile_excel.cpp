// CQvSubFile: the export of the rows to a spreadsheet.
#include "runtime/qvform/grids/cqvsubfile.h"

#include "runtime/qvoffice/xls_export.h"

void CQvSubFile::ToExcel(const std::string& sheet, int row, int column, const std::string& title) {
  // The temporary table by its alias, the fields' names as titles unless one is given for
  // the first column; the file is left closed.
  const std::vector<std::string> titles{title};
  QVXlsCre(sheet, row, column, title.empty() ? nullptr : &titles, 0, qv_sfname, qv_sfalias);
}
