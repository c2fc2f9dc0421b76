// The order's lines exported from the lines grid's context menu into a spreadsheet, read
// back by openpyxl: the lines' values under the columns' captions, the insertion row left
// out, the columns as wide as their longest texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "examples/orders/order_data.h"
#include "examples/orders/order_form.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/menu_bar.h"
#include "platform/tables/temp_dir.h"
#include "runtime/qvform/grids/gridmenu.h"
#include "tests/runtime/qvshellf/fake_desktop.h"
#include "tests/support/command.h"
#include "tests/examples/orders/order_test_form.h"
#include "tests/support/work_dir.h"

namespace {

// The lines' sheet as openpyxl reads it: every cell with its type and boldness, then the
// width of each column.
constexpr const char* kSheet = R"(import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            print(c.coordinate, type(c.value).__name__, repr(c.value).rstrip(), 'bold' if c.font.b else '')
for k in sorted(ws.column_dimensions):
    print('width', k, ws.column_dimensions[k].width)
)";

std::string sheet_of(const std::string& file) {
  const auto read = testing_support::run_command({testing_support::kSystemPython, "-c", kSheet, file});
  return read.status == 0 ? read.output : "openpyxl failed: " + read.output;
}

// The order's lines as openpyxl reads them: the captions in bold, each line's values (the
// item with its field's blanks), and each column as wide as its longest text (title or
// value) and a margin of two.
std::string lines_sheet() {
  const std::string item_pad(22, ' ');  // the item field's 30 characters
  return "A1 str 'Item' bold\nB1 str 'Quantity' bold\nC1 str 'Price' bold\nD1 str 'Amount' bold\n"
         "A2 str 'Bolts M8" + item_pad + "' \nB2 int 150 \nC2 float 0.18 \nD2 int 27 \n"
         "A3 str 'Nuts M8 " + item_pad + "' \nB3 int 150 \nC3 float 0.07 \nD3 float 10.5 \n"
         "A4 str 'Anchors " + item_pad + "' \nB4 int 40 \nC4 float 0.95 \nD4 int 38 \n"
         "width A 32.7109375\nwidth B 10.7109375\nwidth C 7.7109375\nwidth D 8.7109375\n";
}

class OrderExport : public testing::Test {
 protected:
  void SetUp() override {
    form = order_testing::open_order_form(dir.path());
    form->Show();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.data()));
  }
  void TearDown() override { order_testing::close_order_form(form); }

  // A right-click on the lines' first header, then the bar of that prompt in the popup.
  void choose_from_lines_menu(const std::string& prompt) {
    QHeaderView* header = form->grdLines->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(0) + 10, header->height() / 2);
    bool chosen = false;
    QTimer::singleShot(0, [&] {
      auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (popup == nullptr) return;
      for (QAction* action : popup->actions())
        if (action->text().toStdString() == prompt) {
          chosen = true;
          popup->setActiveAction(action);
          QTest::keyClick(popup, Qt::Key_Return);
          return;
        }
      popup->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &event);
    EXPECT_TRUE(chosen) << "no bar \"" << prompt << "\"";
  }

  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
  QPointer<OrderForm> form;
};

TEST_F(OrderExport, TheLinesOpenInTheSpreadsheetProgramUnderTheirCaptions) {
  shell_testing::FakeDesktop desktop(dir);
  form->grdOrders->SetFocus();  // the menu works on the grid whose header was clicked
  const int row = form->grdLines->ActiveRow();
  choose_from_lines_menu(kGridMenuBars[2].prompt);
  EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown().front().text;
  const auto opened = desktop.calls_of("xdg-open");
  ASSERT_EQ(opened.size(), 1u);
  const std::string file = opened[0].arguments.at(0);
  EXPECT_EQ(std::filesystem::path(file).parent_path(), tables::private_temp_dir());
  EXPECT_EQ(sheet_of(file), lines_sheet()) << "the three lines and no insertion row";
  EXPECT_EQ(form->grdLines->ActiveRow(), row) << "the grid's row stays";
}

TEST_F(OrderExport, TheLinesGoIntoTheFileTheUserNames) {
  const std::string file = (dir / "lineas.xlsx").string();
  dialogs.reply(file);
  choose_from_lines_menu(kGridMenuBars[1].prompt);
  EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown().front().text;
  EXPECT_EQ(sheet_of(file), lines_sheet());
}

}  // namespace
