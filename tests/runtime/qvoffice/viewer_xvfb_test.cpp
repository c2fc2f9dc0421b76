// The windows that show the spreadsheet and word-processor components' files, under a real
// X server with a window manager: each opens in front of the program's other windows with
// the focus, and shows its texts whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <string>

#include "platform/desktop/dialogs.h"
#include "platform/names/value.h"
#include "runtime/qvoffice/document_viewer.h"
#include "runtime/qvoffice/qvexcel.h"
#include "runtime/qvoffice/qvword.h"
#include "runtime/qvoffice/workbook_viewer.h"
#include "tests/support/command.h"
#include "tests/support/work_dir.h"
#include "tests/support/x_input.h"

namespace {

// The window that the window manager holds active, by xdotool; 0 when none.
unsigned long long active_x_window() {
  const auto r = testing_support::run_command({"xdotool", "getactivewindow"});
  // The output is a decimal id with a line end, where strtoull stops. A failed command gives 0,
  // which is no window's id, so a caller that waits for a match simply asks again.
  return r.status == 0 ? std::strtoull(r.output.c_str(), nullptr, 10) : 0;
}

class Viewers : public testing::Test {
 protected:
  void SetUp() override {
    // A skip leaves SetUp at once and the test body does not run, but TearDown still does. It only
    // clears the dialogs, which does no harm when none were set.
    if (!x_input::on_x_server()) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    desktop::set_dialogs(&dialogs);
    // Another window of the program, active before the viewer opens.
    other.setWindowTitle("Pedidos");
    other.setGeometry(80, 80, 700, 500);
    other.show();
    other.activateWindow();
    // Activation is granted by the window manager some time after the request. Without this wait
    // the viewer might have no active window to come in front of, and the test would prove less.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 5000));
  }
  void TearDown() override { desktop::set_dialogs(nullptr); }

  // The viewer is the active window, for Qt and for the window manager, and holds the focus.
  static void expect_in_front_with_focus(QWidget* viewer) {
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer, 5000)) << "the viewer never became active";
    EXPECT_EQ(QApplication::activeWindow(), viewer);
    // Qt and the window manager can disagree for a moment, so the manager is asked repeatedly for
    // up to five seconds. Each question starts xdotool anew.
    EXPECT_TRUE(QTest::qWaitFor([viewer] { return active_x_window() == viewer->winId(); }, 5000))
        << "the window manager holds another window active";
    const QWidget* focus = QApplication::focusWidget();
    // The focus may lie in a child of the viewer, which counts too. With no focus widget at all
    // the check fails.
    EXPECT_TRUE(focus == viewer || viewer->isAncestorOf(focus)) << "the focus is elsewhere";
    // The frame includes the title bar and borders, so these must be on the screen as well as the
    // contents.
    EXPECT_TRUE(viewer->screen()->availableGeometry().contains(viewer->frameGeometry())) << "off the screen";
  }

  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  // A member and not a local of SetUp, so that it stays open for the whole test while the viewer
  // appears.
  QWidget other;
};

TEST_F(Viewers, TheWorkbookOpensInFrontWithTheFocusAndItsTextsWhole) {
  const std::string file = (dir / "Ventas.xlsx").string();
  // The workbook is made outside the component and sets no column widths, so the viewer has to
  // find them itself. The long texts stand below short titles: sizing the columns by the titles
  // alone would cut them.
  const auto made = testing_support::run_command({testing_support::kSystemPython, "-c", R"(import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Ventas'
ws.append(['Artículo', 'Cantidad', 'Descripción'])
ws.append(['Tornillos de acero inoxidable M8', 150, 'Entrega en el depósito central de la empresa'])
ws.append(['Tuercas', 3.5, 'Pendiente'])
wb.save(sys.argv[1])
)",
                                                  file});
  ASSERT_EQ(made.status, 0);
  names::Value handle = 0.0;
  ASSERT_EQ(qvXOpen(file, handle), 0);
  ASSERT_EQ(qvXShow(std::get<double>(handle)), 0);
  // No recording display is set here, so qvXShow reaches the run's real viewer, which keeps its
  // window under the same handle.
  QTableWidget* viewer = workbook_viewer().window(static_cast<int>(std::get<double>(handle)));
  expect_in_front_with_focus(viewer);
  // Gives the window time to paint before the picture is taken. The picture itself is not checked.
  QTest::qWait(200);
  x_input::screenshot("workbook_viewer");
  for (int r = 0; r < viewer->rowCount(); ++r)
    for (int c = 0; c < viewer->columnCount(); ++c)
      if (const QTableWidgetItem* item = viewer->item(r, c)) {
        // The text is measured in the item's own font, in pixels like the column width. Cells
        // without an item are passed over.
        EXPECT_GE(viewer->columnWidth(c), QFontMetrics(item->font()).horizontalAdvance(item->text()))
            << item->text().toStdString() << " is cut off";
      }
  // The viewer belongs to the run, so a window left open would still stand there for the next
  // test.
  qvXClose(std::get<double>(handle));
}

TEST_F(Viewers, TheDocumentOpensInFrontWithTheFocus) {
  const std::string file = (dir / "Carta.docx").string();
  const auto made = testing_support::run_command({testing_support::kSystemPython, "-c", R"(import sys, docx
d = docx.Document()
d.add_paragraph('Estimado cliente:')
d.add_paragraph('Adjuntamos el pedido 1004 con sus tres líneas.')
d.save(sys.argv[1])
)",
                                                  file});
  ASSERT_EQ(made.status, 0);
  names::Value handle = 0.0;
  ASSERT_EQ(qvWOpen(file, handle), 0);
  ASSERT_EQ(qvWShow(std::get<double>(handle)), 0);
  QPlainTextEdit* viewer = document_viewer().window(static_cast<int>(std::get<double>(handle)));
  expect_in_front_with_focus(viewer);
  // The phrase comes from the second paragraph, so showing only the first would not pass.
  EXPECT_TRUE(viewer->toPlainText().contains("Adjuntamos el pedido 1004"));
  QTest::qWait(200);
  x_input::screenshot("document_viewer");
  qvWClose(std::get<double>(handle));
}

}  // namespace
