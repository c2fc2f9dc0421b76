// The printable order: its pages as the lines need them, asked in the report dialog, and
// read back from the PDF by poppler's tools; the preview holding the same pages.
#include "examples/orders/order_report.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "examples/orders/order_data.h"
#include "examples/orders/order_form.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/menu_bar.h"
#include "platform/report/library.h"
#include "platform/report/qt_library.h"
#include "platform/values/values.h"
#include "startup/ground/shared.h"
#include "tests/support/command.h"
#include "tests/support/work_dir.h"

namespace {

using testing_support::run_command;

OrderDocument order_of(int lines) {
  OrderDocument order{.number = "1001", .customer = "Ferretería Año Nuevo", .date = "26/12/2026"};
  for (int k = 1; k <= lines; ++k)
    order.lines.push_back({.item = "Item-" + std::to_string(k), .quantity = double(k % 7 + 1), .price = 12.5 * k});
  return order;
}

// Counts pages and the items drawn, whatever the output.
class Counter : public ReportOutput {
 public:
  int pages = 0;
  std::vector<std::string> items;
  int QvStartPg(int, int) override { return ++pages, 1; }
  int QvDwTextNB(int, const std::string& text, int, int, int, int, const std::string&, int, int, int, int, int, int,
                 int, int, int, int) override {
    // Position 0 makes rfind a starts-with test. Items are kept in drawing order with their
    // repeats, so a line skipped or drawn twice shows in the comparison.
    if (text.rfind("Item-", 0) == 0) items.push_back(text);
    return 1;
  }
  int QvPrInit(int&, int, int&, int&, int, const std::string&, const std::string&, const std::string&, int, int, int,
               int, int, int, int, int, int, int, int) override {
    return 1;
  }
  int QvPrnCfg(const std::string&) override { return 1; }
  int QvEndPg(int, int) override { return 1; }
  int QvEndDoc(int, int) override { return 1; }
  int QvEndPrn(int, int) override { return 1; }
  int QvDwLine(int, int, int, int, int, int, int, int, int) override { return 1; }
  int QvDwRectNB(int, int, int, int, int, int, int, int, int) override { return 1; }
  int QvDwRect(int, int, int, int, int, int, int, int, int, int, int, int, int) override { return 1; }
  int QvDwText(int, const std::string&, int, int, int, int, const std::string&, int, int, int, int, int, int, int, int,
               int, int, int, int, int, int) override {
    return 1;
  }
  int QvDwBMap(int, const std::string&, int, int, int, int) override { return 1; }
  int QvRptMng() override { return 1; }
  int QvRptWndMaximize() override { return 1; }
  int QvRptWndNormal() override { return 1; }
  int QvRptWndOnTop() override { return 1; }
  int QvIsAlive() override { return 0; }
  int QvIsAliveDoc(int) override { return 0; }
  int QvPrTextInit(int&, int, int&, int&, const std::string&, const std::string&, const std::string&, int, int, int,
                   int, int, int) override {
    return 1;
  }
  int QvPrnCmd(int, const std::string&) override { return 1; }
  double QvGetPageSizeX(int) override { return 11906; }
  double QvGetPageSizeY(int) override { return 16838; }
  int QvSetDocName(int, const std::string&) override { return 1; }
  int QvSetDocFormat(int, int) override { return 1; }
  int QvRVSetLanguage(const std::string&) override { return 1; }
};

// The page counts are the lines plus 2 rows, over 38, rounded up: 36 lines fill one page exactly,
// 37 need 39 rows and a second page, 74 fill two, and 200 need 202 rows, so six.
TEST(PrintableOrder, EveryLineIsDrawnOnceAndTheTotalsNeverStandAlone) {
  // A page's table holds 38 lines; the last page keeps two rows for the totals.
  const struct { int lines, pages; } cases[] = {{0, 1}, {1, 1}, {36, 1}, {37, 2}, {38, 2}, {74, 2}, {75, 3}, {200, 6}};
  for (const auto& c : cases) {
    Counter out;
    const OrderDocument order = order_of(c.lines);
    EXPECT_EQ(draw_order(out, 0, order, order_logo()), c.pages) << c.lines;
    EXPECT_EQ(out.pages, c.pages) << c.lines;
    std::vector<std::string> expected;
    for (const OrderLine& line : order.lines) expected.push_back(line.item);
    EXPECT_EQ(out.items, expected) << c.lines;
  }
}

// Runs the report dialog unattended in a folder of the test's own. A test hands print() an answer,
// print_order opens the dialog, and the answer usually picks an output through choose().
class OrderDialog : public testing::Test {
 protected:
  void SetUp() override {
    shared() = SharedVars{};
    desktop::set_dialogs(&dialogs);
    // The proposed PDF name has no folder, so the file lands in the working directory; the old one
    // is kept to go back to.
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
  }
  void TearDown() override {
    // Leaves the folder while dir still exists: members are destroyed after TearDown.
    std::filesystem::current_path(previous);
    // The preview test installs a library that is a local of its body and is gone by now, so the
    // pointer to it is dropped.
    report::set_library(nullptr);
    desktop::set_dialogs(nullptr);
    QApplication::processEvents();
  }
  // Prints the order, doing `answer` with the dialog once it waits for the user.
  bool print(const OrderDocument& order, std::function<void(CQVReport&)> answer) {
    // Queued first because print_order does not return until the dialog is answered: the zero
    // timer fires inside the dialog's event loop. Returning from the loop skips the failure line.
    QTimer::singleShot(0, [answer] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* report = dynamic_cast<CQVReport*>(w); report && report->isVisible()) return answer(*report);
      ADD_FAILURE() << "no report dialog";
    });
    return print_order(order);
  }
  // Output 0 is the preview and 1 the PDF file. An empty file keeps the name the dialog proposes.
  // The function is void because the ASSERT macros leave it with a plain return.
  static void choose(CQVReport& r, int output, const std::string& file = "") {
    auto* list = dynamic_cast<QComboBox*>(r.member("qv_cb1"));
    ASSERT_TRUE(list);
    list->setCurrentIndex(output);
    auto* box = dynamic_cast<CQVAskTextBox*>(r.member("qv_tb2"));
    ASSERT_TRUE(box);
    if (!file.empty()) {
      r.move_focus(box);
      box->setText(QString::fromStdString(file));
    }
    r.move_focus(r.qv_ok);
    r.qv_ok->click();
  }
  testing_support::WorkDir dir;
  std::filesystem::path previous;
  desktop::ScriptedDialogs dialogs;
};

// Sixty lines make 62 rows with the totals, so two pages of 38.
TEST_F(OrderDialog, APdfFileHoldsTheHeaderTheRuledLinesTheTotalsAndTheLogo) {
  const OrderDocument order = order_of(60);
  ASSERT_TRUE(print(order, [](CQVReport& r) { choose(r, 1); }));
  const std::string file = (dir / "order-1001.pdf").string();
  ASSERT_TRUE(std::filesystem::exists(file)) << "the proposed name, in the working directory";
  if (const char* shots = std::getenv("QV_SCREENSHOT_DIR"))
    std::filesystem::copy_file(file, std::filesystem::path(shots) / "order-1001.pdf",
                               std::filesystem::copy_options::overwrite_existing);

  const std::string info = run_command({"pdfinfo", file}).output;
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +2\\b"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +595(\\.[0-9]+)? x 842(\\.[0-9]+)? pts"))) << info;

  const std::string text = run_command({"pdftotext", "-layout", file, "-"}).output;
  // The space after Item-1 keeps Item-10 to Item-19 from passing for it.
  for (const char* expected : {"Order 1001", "Ferretería Año Nuevo", "26/12/2026", "Item-1 ", "Item-60", "Page 1 of 2",
                               "Page 2 of 2", "Quantity", "Amount"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  // 12.5 x k x (k % 7 + 1) over k = 1..60.
  EXPECT_TRUE(std::regex_search(text, std::regex("Total +90800\\.00"))) << "the total under the last line";
  // Equal first and last positions mean one occurrence. They would also be equal, both npos, if
  // the word were missing, which the search above rules out.
  EXPECT_EQ(text.find("Total"), text.rfind("Total")) << "once, on the last page";

  // Amounts are right-aligned in their column: their right edges agree within a point.
  const std::string html = run_command({"pdftotext", "-bbox", file, "-"}).output;
  // Captures the right edge of a word made up of digits, a dot and two decimals: 25.00 is taken,
  // Item-60 and 26/12/2026 are not.
  const std::regex amount(R"re(xMax="([0-9.]+)" yMax="[0-9.]+">[0-9]+\.[0-9]{2}</word>)re");
  std::vector<double> right;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), amount); it != std::sregex_iterator(); ++it)
    right.push_back(values::leading_number((*it)[1].str()));
  ASSERT_GE(right.size(), 120u) << "a price and an amount per line";
  const auto [low, high] = std::minmax_element(right.begin(), right.end());
  EXPECT_GT(*high - *low, 50) << "two columns";
  int at_right_edge = 0;
  // Counts the words ending within one point of the rightmost edge: sixty amounts and the total
  // make 61. The prices end in a column further left, which the spread of over 50 points shows.
  for (const double x : right) at_right_edge += std::abs(x - *high) < 1;
  EXPECT_GE(at_right_edge, 61) << "every amount and the total end at the table's right edge";

  std::istringstream images(run_command({"pdfimages", "-list", file}).output);
  int logos = 0;
  // The spaces pick the type column of an image row, so the heading and an smask row, which holds
  // transparency, are not counted.
  for (std::string line; std::getline(images, line);) logos += line.find(" image ") != std::string::npos;
  EXPECT_EQ(logos, 2) << "the logo on each page";
}

TEST_F(OrderDialog, ThePreviewShowsThePagesAndCancelPrintsNothing) {
  // Holding the library here gives the test a way to the preview window opened through it. Forty
  // lines need 42 rows, so two pages.
  report::QtLibrary lib;
  report::set_library(&lib);
  ASSERT_TRUE(print(order_of(40), [](CQVReport& r) { choose(r, 0); }));
  ASSERT_TRUE(lib.preview());
  EXPECT_EQ(lib.preview()->page_count(), 2);
  EXPECT_EQ(lib.preview()->windowTitle().toStdString(), "Order 1001");
  lib.preview()->close();

  EXPECT_FALSE(print(order_of(3), [](CQVReport& r) { r.qv_cancel->click(); }));
  // Covers both runs: neither the preview nor the cancelled dialog may leave a file.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "nothing written";
}

TEST_F(OrderDialog, AFileThatCannotBeWrittenIsSaidSoAndNothingIsLeft) {
  // The result is true although no file comes of it: it tells that the dialog was confirmed, and
  // the failure is told in a message.
  ASSERT_TRUE(print(order_of(3), [](CQVReport& r) { choose(r, 1, "no/such/folder/order.pdf"); }));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_NE(dialogs.shown()[0].text.find("no/such/folder/order.pdf"), std::string::npos) << dialogs.shown()[0].text;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(OrderDialog, ThePrintBarOfTheOrderFormPrintsTheOrderOnTheForm) {
  desktop::empty_menu_bar();
  make_order_data(dir.path());
  set_order_data_dir(dir.path());
  QPointer<OrderForm> form = forms::create<OrderForm>();
  form->Show();
  QApplication::setActiveWindow(form);
  form->txtCustomer->setText("ACME");
  form->txtDate->setText("24/12/2026");
  // The lines grid holds the lines of order 1004 of the example's database.
  form->txtReference->setText("1004");
  form->LoadGrids();
  form->txtItem->setText("Bolts");
  form->txtQuantity->setText("12");
  // The menu bar starts the printing here, so print() does not fit; the same kind of timer answers
  // the dialog that choose_bar opens.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* report = dynamic_cast<CQVReport*>(w); report && report->isVisible()) return choose(*report, 1);
  });
  ASSERT_TRUE(desktop::choose_bar("QVPad10011001", 3));
  EXPECT_EQ(form->actions, (std::vector<std::string>{"PrintOrder"}));
  const std::string text = run_command({"pdftotext", "-layout", (dir / "order-1004.pdf").string(), "-"}).output;
  for (const char* expected : {"Order 1004", "ACME", "24/12/2026", "Bolts M8", "Anchors", "38.00", "Bolts", "12"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
  set_order_data_dir({});
  form->Release();
  // No event loop runs here, so a deletion left pending by Release is carried out now, while the
  // test's folder still exists.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  desktop::empty_menu_bar();
}

}  // namespace
