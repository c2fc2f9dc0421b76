/*
 * Turns a widget into a dialog owned by the main window, and sends a laid-out text to the printer
 * or to a preview.
 */
#include "runtime/qvoffice/viewer_window.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <climits>
#include <filesystem>

#include "platform/desktop/main_window.h"

void make_viewer_window(QWidget& widget) {
  widget.setParent(&desktop::main_window());
  // Comes after setParent, which resets the window flags.
  widget.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                        Qt::WindowCloseButtonHint);
  widget.setAttribute(Qt::WA_DeleteOnClose);
}

bool print_text_document(QTextDocument& document, const std::string& file, bool preview) {
  QPrinter printer;
  printer.setDocName(QString::fromStdString(std::filesystem::path(file).filename().string()));
  if (preview) {
    QPrintPreviewDialog dialog(&printer, &desktop::main_window());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* p) { document.print(p); });
    dialog.exec();
    return true;
  }
  if (!printer.isValid()) return false;
  document.print(&printer);
  return printer.printerState() != QPrinter::Error;
}

// The range test comes first because casting an unrepresentable double is undefined; NaN fails it
// and gives 0, while 3.9 gives 3.
int whole_number(double n) { return n >= INT_MIN && n <= INT_MAX ? static_cast<int>(n) : 0; }
