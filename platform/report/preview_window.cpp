/*
 * Shows a finished report in a window and sends it on to a printer or a PDF file. The constructor
 * builds the buttons and the page area; buttons and keys then go through show_page() and
 * set_zoom(), which change current_ or zoom_ and call render() to draw the visible page anew.
 * Printing and saving do not use that screen image: they replay all of pages_ through paint_page()
 * at the printer's resolution, so zoom has no effect on them.
 */
#include "platform/report/preview_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/values/text.h"

namespace report {
namespace {

struct Caption {
  const char* spa;
  const char* por;
  const char* ita;
  const char* eng;
};

constexpr Caption kPrevious{"Anterior", "Anterior", "Precedente", "Previous"};
constexpr Caption kNext{"Siguiente", "Seguinte", "Successiva", "Next"};
constexpr Caption kZoomIn{"Ampliar", "Ampliar", "Ingrandisci", "Zoom in"};
constexpr Caption kZoomOut{"Reducir", "Reduzir", "Riduci", "Zoom out"};
constexpr Caption kPrint{"Imprimir", "Imprimir", "Stampa", "Print"};
constexpr Caption kSave{"Guardar PDF", "Salvar PDF", "Salva PDF", "Save PDF"};
constexpr Caption kClose{"Cerrar", "Fechar", "Chiudi", "Close"};
// render() fills %1 with the current page and %2 with the page count, so a translation must keep
// both marks.
constexpr Caption kPageOf{"Página %1 de %2", "Página %1 de %2", "Pagina %1 di %2", "Page %1 of %2"};
constexpr Caption kPreview{"Vista previa", "Visualização", "Anteprima", "Preview"};

QString text(const Caption& c, const std::string& language) {
  if (values::prefix_equals(language, "spa")) return QString::fromUtf8(c.spa);
  if (values::prefix_equals(language, "por")) return QString::fromUtf8(c.por);
  if (values::prefix_equals(language, "ita")) return QString::fromUtf8(c.ita);
  return QString::fromUtf8(c.eng);
}

// The resolution at zoom 1: a page of 612 by 792 points takes 816 by 1056 pixels.
constexpr double kScreenDpi = 96;

}  // namespace

bool write_pdf(const std::vector<Page>& pages, const Layout& layout, const std::string& path,
               const std::string& title) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  printer.setDocName(QString::fromStdString(title));
  // ExactMatch keeps Qt from replacing the size with a standard one that is merely close to it.
  printer.setPageSize(QPageSize(layout.points, QPageSize::Point, QString(), QPageSize::ExactMatch));
  printer.setPageMargins(QMarginsF(0, 0, 0, 0));
  // Puts the painter's origin at the paper's corner, where paint_page() expects it, and not at the
  // printable area's.
  printer.setFullPage(true);
  // Declared after the printer so that it is destroyed first; an early return then ends the
  // painting while the printer still exists.
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // begin() has already opened the first page, so a new one is asked for only from the second
    // on.
    if (i > 0 && !printer.newPage()) return false;
    paint_page(painter, pages[i], layout, printer.resolution(), printer.resolution());
  }
  return painter.end();
}

PreviewWindow::PreviewWindow(std::vector<Page> pages, Layout layout, const std::string& title,
                             const std::string& language)
    : pages_(std::move(pages)), layout_(layout), language_(language) {
  setObjectName("report_preview");
  // Closing the window deletes it, so it must be created with new and its pointer not used after
  // the close.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(title.empty() ? text(kPreview, language) : QString::fromStdString(title));
  auto* bar = new QHBoxLayout;
  // Makes a button, ties its click to the action with the window as context, and appends it to the
  // bar; the order of the calls below is the order on screen.
  const auto button = [&](const Caption& caption, const char* name, auto action) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text(caption, language_));
    connect(b, &QToolButton::clicked, this, action);
    bar->addWidget(b);
  };
  // No check is needed for the first or last page: show_page() ignores a number out of range.
  button(kPrevious, "previous", [this] { show_page(current_page() - 1); });
  button(kNext, "next", [this] { show_page(current_page() + 1); });
  // The two zoom steps undo each other except at the limits: once held at 8.0, a step out gives
  // 6.4.
  button(kZoomOut, "zoom_out", [this] { set_zoom(zoom_ / 1.25); });
  button(kZoomIn, "zoom_in", [this] { set_zoom(zoom_ * 1.25); });
  button(kPrint, "print", [this] { print(); });
  button(kSave, "save", [this] { save_as_pdf(); });
  button(kClose, "close", [this] { close(); });
  position_ = new QLabel(this);
  position_->setObjectName("position");
  bar->addStretch();
  bar->addWidget(position_);

  page_ = new QLabel;
  page_->setAlignment(Qt::AlignCenter);
  scroll_ = new QScrollArea(this);
  // The scroll area takes ownership of the label, which was created without a parent.
  scroll_->setWidget(page_);
  // Lets the label fill the view so that a small page is centred; a page larger than the view
  // scrolls.
  scroll_->setWidgetResizable(true);
  scroll_->setBackgroundRole(QPalette::Dark);

  auto* layout_box = new QVBoxLayout(this);
  layout_box->addLayout(bar);
  layout_box->addWidget(scroll_);
  // Sized for zoom 1 with 90 pixels to spare each way: a 612 by 792 point page opens 906 wide, and
  // its height of 1146 is held to 900.
  const QSizeF page_pixels = layout_.points / 72 * kScreenDpi;
  resize(static_cast<int>(page_pixels.width()) + 90, std::min(900, static_cast<int>(page_pixels.height()) + 90));
  // Comes last because render() writes to both page_ and position_.
  render();
}

// Pages are numbered from 1 here but current_ counts from 0. The range check keeps current_ a
// usable index for rendered().
void PreviewWindow::show_page(int number) {
  if (number < 1 || number > page_count()) return;
  current_ = number - 1;
  render();
}

void PreviewWindow::set_zoom(double zoom) {
  // The upper limit also bounds the image that rendered() allocates: 612 by 792 points at 8.0 is
  // already 6528 by 8448 pixels.
  zoom_ = std::clamp(zoom, 0.25, 8.0);
  render();
}

QImage PreviewWindow::rendered() const {
  // Zoom raises the drawing resolution instead of stretching a finished image, so text stays
  // sharp: 1.25 draws at 120 dpi.
  const double dpi = kScreenDpi * zoom_;
  const QSizeF size = layout_.points / 72 * dpi;
  QImage image(size.toSize(), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so it is filled first; a report without pages shows as
  // this blank sheet.
  image.fill(Qt::white);
  if (pages_.empty()) return image;
  QPainter painter(&image);
  paint_page(painter, pages_[current_], layout_, dpi, dpi);
  return image;
}

void PreviewWindow::render() {
  page_->setPixmap(QPixmap::fromImage(rendered()));
  // std::max keeps an empty report from showing a total of 0.
  position_->setText(text(kPageOf, language_).arg(current_page()).arg(std::max(1, page_count())));
}

void PreviewWindow::print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(layout_.points, QPageSize::Point, QString(), QPageSize::ExactMatch));
  printer.setFullPage(true);
  // The dialog writes the user's choice into printer, so it must be accepted before painting
  // begins.
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  QPainter painter;
  if (!painter.begin(&printer)) return;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (i > 0) printer.newPage();
    // The resolution is read after the dialog, since the chosen printer may have a different one.
    // The painter's destructor ends the job.
    paint_page(painter, pages_[i], layout_, printer.resolution(), printer.resolution());
  }
}

void PreviewWindow::save_as_pdf() {
  const QString path = QFileDialog::getSaveFileName(this, text(kSave, language_), QString(), "PDF (*.pdf)");
  // An empty path means the dialog was cancelled. The document takes the window's title, which is
  // the preview caption when the report had none.
  if (!path.isEmpty()) write_pdf(pages_, layout_, path.toStdString(), windowTitle().toStdString());
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageDown: show_page(current_page() + 1); return;
    case Qt::Key_PageUp: show_page(current_page() - 1); return;
    case Qt::Key_Home: show_page(1); return;
    case Qt::Key_End: show_page(page_count()); return;
    case Qt::Key_Plus: set_zoom(zoom_ * 1.25); return;
    case Qt::Key_Minus: set_zoom(zoom_ / 1.25); return;
    case Qt::Key_Escape: close(); return;
    // Other keys go to the base class, so that Qt can offer them to the parent widget.
    default: QWidget::keyPressEvent(event);
  }
}

}  // namespace report
