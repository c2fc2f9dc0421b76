// The list control under a real window system (Xvfb with a window manager; input through
// xdotool): a customer dragged from one list is dropped on an item of another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/qvform/form/qvform.h"
#include "runtime/qvform/lists/cqvlistbox.h"

namespace {

// Writes a picture of the screen when QV_SCREENSHOTS names a folder, to look at.
void screenshot(const char* name) {
  QTest::qWait(200);  // what changed is drawn first
  if (const char* dir = std::getenv("QV_SCREENSHOTS"))
    std::system(("import -window root " + std::string(dir) + "/" + name + ".png").c_str());
}

class Dropped : public CQvListBox {
 public:
  using CQvListBox::CQvListBox;
  std::vector<std::pair<int, std::string>> drops;
  void Drop() override { drops.emplace_back(dropitem, dropdata); }
};

class RealList : public testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (run under xvfb-run)";
  }
};

TEST_F(RealList, ACustomerDraggedFromOneListIsDroppedOnAnItemOfTheOther) {
  auto form = std::unique_ptr<QVForm>(forms::create<QVForm>());
  form->SetCaption("Customers");
  form->setGeometry(100, 100, 560, 260);
  auto* customers = new CQvListBox(form.get());
  customers->setGeometry(10, 10, 260, 240);
  customers->addColumn(1, "Customer", 140, 0);
  customers->addColumn(2, "City", 100, 0);
  const std::vector<std::pair<std::string, std::string>> rows{
      {"C001", "Alvarez"}, {"C002", "Moreno"}, {"C003", "Zapata"}};
  for (const auto& [key, name] : rows) customers->AddData(key, name);
  customers->subItem(1, 1, "Rivera");
  customers->subItem(2, 1, "Minas");
  customers->subItem(3, 1, "Salto");
  customers->setDragDrop(std::string("source"), std::string(""));
  auto* order = new Dropped(form.get());
  order->setGeometry(290, 10, 260, 240);
  order->addColumn(1, "Order", 200, 0);
  order->AddData(std::string("O1"), "Order 1");
  order->AddData(std::string("O2"), "Order 2");
  order->setDragDrop(std::string(""), std::string("target"));
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  screenshot("list_before_drag");

  const QPoint from = customers->viewport()->mapToGlobal(customers->visualItemRect(customers->topLevelItem(1)).center());
  const QPoint to = order->viewport()->mapToGlobal(order->visualItemRect(order->topLevelItem(1)).center());
  // The drag runs a loop of its own until the button is let go: the moves come from a
  // process beside the test.
  std::string moves = "xdotool mousemove " + std::to_string(from.x()) + " " + std::to_string(from.y()) + " mousedown 1";
  for (int step = 1; step <= 10; ++step) {
    const QPoint at = from + (to - from) * step / 10;
    moves += " sleep 0.05 mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y());
  }
  moves += " sleep 0.3 mouseup 1";
  ASSERT_EQ(std::system(("(" + moves + ") &").c_str()), 0);
  QTest::qWait(700);
  screenshot("list_dragging");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !order->drops.empty(); }, 3000));
  EXPECT_EQ(order->drops, (std::vector<std::pair<int, std::string>>{{2, "C002\n"}}));
}

}  // namespace
