// The report preview: the pages of a document, one at a time, with paging, zoom, printing
// and saving as PDF. Its captions follow the library's language.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "platform/report/pages.h"

class QLabel;
class QScrollArea;
class QToolButton;

namespace report {

class PreviewWindow : public QWidget {
  Q_OBJECT

 public:
  PreviewWindow(std::vector<Page> pages, Layout layout, const std::string& title, const std::string& language);

  int page_count() const { return static_cast<int>(pages_.size()); }
  int current_page() const { return current_ + 1; }
  double zoom() const { return zoom_; }
  void show_page(int number);  // 1 to page_count()
  void set_zoom(double zoom);  // 1 is the page at 96 dots per inch
  // The current page as shown, for tests and screenshots.
  QImage rendered() const;

  // Printing and saving ask where through Qt's dialogs.
  void print();
  void save_as_pdf();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void render();

  std::vector<Page> pages_;
  Layout layout_;
  std::string language_;
  int current_ = 0;
  double zoom_ = 1;
  QLabel* page_ = nullptr;
  QLabel* position_ = nullptr;
  QScrollArea* scroll_ = nullptr;
};

// Writes the pages into a PDF file at the path; false when it cannot be written.
bool write_pdf(const std::vector<Page>& pages, const Layout& layout, const std::string& path, const std::string& title);

}  // namespace report
