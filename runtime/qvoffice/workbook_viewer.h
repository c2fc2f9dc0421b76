// The spreadsheet component's display: each shown workbook in a window of its own, a
// table of its selected sheet's cells as they show, and printing through Qt's printer.
#pragma once

#include <QPointer>
#include <QTableWidget>
#include <map>

#include "platform/office/spreadsheet_component.h"

class WorkbookViewer : public office::WorkbookDisplay {
 public:
  bool show(int handle, const std::string& title, const office::Workbook& workbook) override;
  void hide(int handle) override;
  void close(int handle) override;
  bool print(const std::string& title, const office::Workbook& workbook, bool preview) override;

  // The window of the handle while it is open, or null.
  QTableWidget* window(int handle) const;

 private:
  std::map<int, QPointer<QTableWidget>> windows_;
};

// The viewer that the spreadsheet procedures install when no other display is.
WorkbookViewer& workbook_viewer();

// The selected sheet as an HTML table, the document that printing lays out.
QString sheet_html(const office::Workbook& workbook);
