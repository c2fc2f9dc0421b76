// The report preview on a real X server with a window manager: it opens in front with the
// keyboard focus, pages by the keyboard, and shows the drawn page. With QV_SCREENSHOT_DIR
// set, it leaves a screenshot there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>

#include "platform/names/variables.h"
#include "platform/report/qt_library.h"
#include "runtime/qvform/reports/cqvreport.h"

namespace {

TEST(PreviewOnScreen, ItOpensInFrontWithTheFocusAndPagesByTheKeyboard) {
  report::QtLibrary lib;
  // x and y go in as units per inch, so the coordinates below are 1440ths of an inch and 1440 is a
  // left edge one inch in.
  int hdc = 0, x = 1440, y = 1440;
  ASSERT_EQ(lib.QvRVSetLanguage("spa"), 1);
  // The 1 after the handle asks for an on-screen preview rather than a file.
  ASSERT_EQ(lib.QvPrInit(&hdc, 1, &x, &y, 0, "", "", "", 0, 1, 9, 0, 0, 0, 1, 0, 0, 2, 1), 1);
  ASSERT_EQ(lib.QvSetDocName(hdc, "Pedido 1001"), 1);
  for (int page = 1; page <= 3; ++page) {
    lib.QvStartPg(hdc, 0);
    // The title and the page number share one rectangle and differ in the alignment argument, 0
    // and 2.
    lib.QvDwTextNB(hdc, "Pedido 1001", 1440, 1000, 10000, 1400, "Arial", 16, 0, 1, 0, 0, 0, 1, 0, 0, 128);
    lib.QvDwTextNB(hdc, "Página " + std::to_string(page) + " de 3", 1440, 1000, 10000, 1400, "Arial", 10, 2, 0, 0, 0, 0,
                   1, 0, 0, 0);
    // The filled rectangle goes first so that the rows are drawn over it. Its height, 1600 to
    // 4000, is six rows of 400.
    lib.QvDwRect(hdc, 1440, 1600, 10000, 4000, 1, 0, 0, 0, 1, 235, 240, 250);
    for (int row = 0; row < 6; ++row) {
      const int top = 1600 + row * 400;
      lib.QvDwLine(hdc, 1440, top, 10000, top, 1, 120, 120, 120);
      lib.QvDwTextNB(hdc, "Artículo " + std::to_string(row + 1) + " — año", 1600, top + 60, 6000, top + 360, "Arial",
                     10, 0, 0, 0, 0, 0, 1, 0, 0, 0);
      lib.QvDwTextNB(hdc, std::to_string((row + 1) * 125) + ",50 €", 6000, top + 60, 9800, top + 360, "Arial", 10, 2, 0,
                     0, 0, 0, 1, 0, 0, 0);
    }
    lib.QvEndPg(hdc, 0);
  }
  // Ending the document is what opens the window, so preview() is asked for only after it.
  ASSERT_EQ(lib.QvEndDoc(hdc, 0), 1);
  report::PreviewWindow* preview = lib.preview();
  ASSERT_TRUE(preview);
  // The window manager grants activation in its own time, hence a wait of up to five seconds. The
  // key presses below depend on it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(preview, 5000));
  EXPECT_TRUE(preview->isActiveWindow());
  EXPECT_EQ(preview->windowTitle().toStdString(), "Pedido 1001");

  // Two steps go from page 1 to page 3, the last, so that Home then has a real distance to go
  // back.
  QTest::keyClick(preview, Qt::Key_PageDown);
  QTest::keyClick(preview, Qt::Key_PageDown);
  EXPECT_EQ(preview->current_page(), 3);
  QTest::keyClick(preview, Qt::Key_Home);
  EXPECT_EQ(preview->current_page(), 1);
  EXPECT_EQ(preview->findChild<QLabel*>("position")->text().toStdString(), "Página 1 de 3");
  // Gives the window time to repaint page 1 before the screen is captured.
  QTest::qWait(200);

  if (const char* dir = std::getenv("QV_SCREENSHOT_DIR")) {
    // Window 0 means the whole screen, so the picture also shows whether the preview is in front
    // of other windows.
    const QPixmap shot = preview->screen()->grabWindow(0);
    shot.save(QString(dir) + "/report-preview.png");
  }
  QTest::keyClick(preview, Qt::Key_Escape);
  // Closing takes effect through the event loop, so events are run before the library is asked
  // whether a window is left.
  QApplication::processEvents();
  QTest::qWait(50);
  EXPECT_EQ(lib.QvIsAlive(), 0);
}

}  // namespace

namespace {

class OrderReport : public CQVReport {
 public:
  void Ask() override {
    AddAsk("Desde la fecha", "desde", "99/99/9999");
    AddAsk("Hasta la fecha", "hasta", "99/99/9999");
    AddAskCombo("Sólo pagados", "pagados", "Si;S;No;N");
    // EndAsk comes last: it closes the list of asks that the dialog is built from.
    EndAsk();
  }
};

TEST(ReportDialogOnScreen, ItOpensInFrontWithTheFocusOnTheFirstAsk) {
  names::Scope scope;
  scope.declare("desde", std::string("01/12/2026"));
  scope.declare("hasta", std::string("31/12/2026"));
  scope.declare("pagados", std::string("N"));
  auto* report = forms::create<OrderReport>();
  // Queued before Run, which blocks; the lambda then runs inside the dialog's wait and must itself
  // end the dialog.
  QTimer::singleShot(0, [report] {
    ASSERT_TRUE(QTest::qWaitForWindowActive(report, 5000));
    EXPECT_TRUE(report->isActiveWindow());
    EXPECT_TRUE(dynamic_cast<QWidget*>(report->member("qv_tb1"))->hasFocus());
    QTest::qWait(200);
    if (const char* dir = std::getenv("QV_SCREENSHOT_DIR"))
      report->screen()->grabWindow(0).save(QString(dir) + "/report-dialog.png");
    // Escape goes to the focused input, not to the form, and still has to cancel, so Run returns
    // false.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  EXPECT_FALSE(report->Run());
}

TEST(ReportDialogOnScreen, EnterInAnAskConfirmsWithWhatWasTyped) {
  names::Scope scope;
  // Ten blanks, as long as the mask "99/99/9999", stand for an empty date.
  scope.declare("desde", std::string("          "));
  scope.declare("hasta", std::string("31/12/2026"));
  scope.declare("pagados", std::string("N"));
  auto* report = forms::create<OrderReport>();
  QTimer::singleShot(0, [report] {
    ASSERT_TRUE(QTest::qWaitForWindowActive(report, 5000));
    auto* box = dynamic_cast<QLineEdit*>(report->member("qv_tb1"));
    box->setCursorPosition(0);
    // Only the eight digits are typed. The mask supplies the slashes, so "01122026" is stored as
    // "01/12/2026".
    QTest::keyClicks(box, "01122026");
    // Return is sent to whichever widget has the focus after the typing, and confirms without a
    // click on Ok.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  EXPECT_TRUE(report->Run());
  EXPECT_EQ(names::to_text(names::variable_value("desde")), "01/12/2026");
}

}  // namespace
