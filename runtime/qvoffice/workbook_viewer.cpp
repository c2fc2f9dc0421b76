/*
 * Shows workbooks as read-only table widgets and turns them into HTML for printing. Both paths
 * pick the sheet with selected and measure it with extent, so screen and paper cover the same
 * cells. The map from handle to window is the state that show, hide and close share; its QPointers
 * become null when Qt deletes a window, so an entry can outlive its window and show then builds a
 * new one.
 */
#include "runtime/qvoffice/workbook_viewer.h"

#include <QHeaderView>
#include <QTextDocument>
#include <algorithm>
#include <filesystem>

#include "platform/office/cell_ref.h"
#include "runtime/qvoffice/viewer_window.h"

namespace {

const office::Sheet* selected(const office::Workbook& workbook) {
  if (workbook.sheets.empty()) return nullptr;
  // An active index past the end falls back to the last sheet: index 5 among 3 sheets gives 2. The
  // empty case has returned already, since size() - 1 would wrap around there.
  return &workbook.sheets[std::min(workbook.active, workbook.sheets.size() - 1)];
}

// The used area's last row and column.
std::pair<int, int> extent(const office::Sheet& sheet) {
  // The two maxima are independent: cells at (2, 5) and (7, 1) give {7, 5}. A sheet without cells
  // gives {0, 0}.
  int rows = 0, columns = 0;
  for (const auto& [pos, cell] : sheet.cells()) {
    rows = std::max(rows, pos.first);
    columns = std::max(columns, pos.second);
  }
  return {rows, columns};
}

void fill(QTableWidget& table, const office::Workbook& workbook) {
  // Drops the items and headers of an earlier show, as the same widget is refilled for its handle.
  table.clear();
  const office::Sheet* sheet = selected(workbook);
  if (!sheet) return;
  const auto [rows, columns] = extent(*sheet);
  table.setRowCount(std::max(rows, 1));
  table.setColumnCount(std::max(columns, 1));
  for (const auto& [pos, cell] : sheet->cells()) {
    auto* item = new QTableWidgetItem(QString::fromStdString(office::shown_text(cell)));
    if (cell.kind == office::CellKind::Number || cell.kind == office::CellKind::Date)
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = table.font();
    if (!cell.format.font.empty()) font.setFamily(QString::fromStdString(cell.format.font));
    if (cell.format.size > 0) font.setPointSizeF(cell.format.size);
    font.setBold(cell.format.bold);
    item->setFont(font);
    if (cell.format.colour) item->setForeground(QColor::fromRgb(*cell.format.colour));
    // Sheet positions count from 1 and the widget's from 0. The table takes ownership of the item.
    table.setItem(pos.first - 1, pos.second - 1, item);
  }
  // The columns are lettered as the spreadsheet program letters them.
  QStringList letters;
  for (int c = 1; c <= table.columnCount(); ++c) {
    // The reference into row 1 ends in a single digit, so cutting one character leaves the
    // letters: column 28 gives AB1, then AB.
    const std::string ref = office::cell_ref(1, c);
    letters << QString::fromStdString(ref.substr(0, ref.size() - 1));
  }
  table.setHorizontalHeaderLabels(letters);
  // A column the sheet gives no width shows its texts whole, up to a wide column's width.
  const int widest = 80 * table.fontMetrics().averageCharWidth();
  for (int c = 1; c <= table.columnCount(); ++c) {
    if (const auto width = sheet->widths().find(c); width != sheet->widths().end()) {
      table.setColumnWidth(c - 1, static_cast<int>(width->second * table.fontMetrics().averageCharWidth()));
    } else {
      table.resizeColumnToContents(c - 1);
      table.setColumnWidth(c - 1, std::min(table.columnWidth(c - 1), widest));
    }
  }
}

}  // namespace

bool WorkbookViewer::show(int handle, const std::string& title, const office::Workbook& workbook) {
  // operator[] adds a null entry for a new handle, so a first show and a show after the user
  // closed the window take the same branch below.
  QPointer<QTableWidget>& window = windows_[handle];
  if (!window) {
    window = new QTableWidget;
    make_viewer_window(*window);
    window->setEditTriggers(QAbstractItemView::NoEditTriggers);
    window->resize(640, 420);
  }
  const office::Sheet* sheet = selected(workbook);
  const std::string name = std::filesystem::path(title).filename().string();
  window->setWindowTitle(QString::fromStdString(sheet ? name + " - " + sheet->name() : name));
  fill(*window, workbook);
  window->show();
  window->raise();
  window->activateWindow();
  return true;
}

void WorkbookViewer::hide(int handle) {
  if (QTableWidget* w = window(handle)) w->hide();
}

void WorkbookViewer::close(int handle) {
  auto it = windows_.find(handle);
  if (it == windows_.end()) return;
  // The pointer is null if the user has closed the window already; the entry is erased either way.
  if (it->second) it->second->close();
  windows_.erase(it);
}

QTableWidget* WorkbookViewer::window(int handle) const {
  auto it = windows_.find(handle);
  return it == windows_.end() ? nullptr : it->second.data();
}

bool WorkbookViewer::print(const std::string& title, const office::Workbook& workbook, bool preview) {
  QTextDocument document;
  document.setHtml(sheet_html(workbook));
  return print_text_document(document, title, preview);
}

QString sheet_html(const office::Workbook& workbook) {
  QString html = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">";
  if (const office::Sheet* sheet = selected(workbook)) {
    const auto [rows, columns] = extent(*sheet);
    for (int r = 1; r <= rows; ++r) {
      html += "<tr>";
      // Positions without a cell still get an empty td, which keeps later cells under their own
      // columns.
      for (int c = 1; c <= columns; ++c) {
        const office::Cell* cell = sheet->find(r, c);
        const bool right = cell && (cell->kind == office::CellKind::Number || cell->kind == office::CellKind::Date);
        html += right ? "<td align=\"right\">" : "<td>";
        // Escaped so that a text such as a<b prints as written and is not read as markup.
        if (cell) html += QString::fromStdString(office::shown_text(*cell)).toHtmlEscaped();
        html += "</td>";
      }
      html += "</tr>";
    }
  }
  return html + "</table>";
}

WorkbookViewer& workbook_viewer() {
  static WorkbookViewer viewer;
  return viewer;
}
