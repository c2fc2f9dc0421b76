// Tool buttons: their looks through hover, press, click and leave; the mouse-out tracker
// and its timer; disabled buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <cstdlib>

#include "platform/desktop/event_loop.h"
#include "platform/desktop/main_window.h"
#include "platform/names/names.h"
#include "runtime/qvocx/ismouseout.h"
#include "runtime/qvocx/qvsense.h"
#include "runtime/qvocx/qvtoolbutton.h"
#include "tests/support/work_dir.h"

namespace {

constexpr int kRaised = qvtoolbutton::kRaised;
constexpr int kSunken = qvtoolbutton::kSunken;
constexpr int kFlat = qvtoolbutton::kFlat;

// A toolbar as the form toolbar is for its buttons: it names the handler and its program.
class ToolbuttonTest : public testing::Test {
 protected:
  // The handler's name is made from the program and the handler, "orders" and "tbclick", and is
  // found as ORDERS.TBCLICK whatever the case. The trailing blank in "save " is there to show that
  // the target is passed on untrimmed.
  void SetUp() override {
    toolbar.setProperty("qv_tbar_hndlr", "tbclick");
    toolbar.setProperty("qv_tbar_prg", "orders");
    toolbar.setGeometry(0, 0, 200, 40);
    names::text_procedures().add("ORDERS.TBCLICK", [this](const std::string& target) { ran.push_back(target); });
    tracker = &ismouseout::add_to_main_window();
    save.Init("", "Save the order", true, "save ");
    find.Init("", "Find", true, "find");
    find.move(30, 0);
    toolbar.show();
    QCursor::setPos(toolbar.mapToGlobal(QPoint(150, 30)));  // away from the buttons
  }
  // The handler captures this fixture and the tracker sits on the main window, so both must go
  // before the next test sets up its own.
  void TearDown() override {
    names::text_procedures().remove("ORDERS.TBCLICK");
    delete ismouseout::on_main_window();
  }
  // Sends the event straight to the hot area, at once and without moving the real pointer. That
  // stays where SetUp put it, so a tick of the timer will find that the mouse is not over the
  // button.
  static void move_over(qvtoolbutton& b, Qt::MouseButtons held = Qt::NoButton) {
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), b.sense()->mapToGlobal(QPointF(5, 5)), Qt::NoButton, held,
                     Qt::NoModifier);
    QApplication::sendEvent(b.sense(), &move);
  }

  // Must stay declared before the buttons. Members are destroyed in reverse order, so the buttons
  // leave their parent first; otherwise the toolbar would delete its children and they would be
  // destroyed twice.
  QWidget toolbar;
  qvtoolbutton save{&toolbar};
  qvtoolbutton find{&toolbar};
  ismouseout* tracker = nullptr;
  std::vector<std::string> ran;
};

}  // namespace

TEST_F(ToolbuttonTest, HoverPressClickAndLeaveGiveTheLooks) {
  EXPECT_TRUE(save.Visible());
  EXPECT_EQ(save.sense()->objectName(), "save ");
  EXPECT_EQ(save.sense()->toolTip(), "Save the order");
  EXPECT_EQ(save.sense()->size(), QSize(24, 24));
  EXPECT_EQ(save.SpecialEffect(), kFlat);

  move_over(save);
  EXPECT_EQ(save.SpecialEffect(), kRaised);
  EXPECT_EQ(save.BorderWidth(), 1);
  EXPECT_EQ(save.frameShadow(), QFrame::Raised);
  // Hovering hands the hot area to the tracker and starts its timer, which ticks every 10 ms while
  // there is an area to watch.
  EXPECT_EQ(tracker->tocheck(), save.sense());
  EXPECT_TRUE(tracker->Enabled());
  EXPECT_EQ(tracker->Interval(), 10);

  QTest::mousePress(save.sense(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(save.SpecialEffect(), kSunken);
  EXPECT_EQ(save.frameShadow(), QFrame::Sunken);
  move_over(save, Qt::LeftButton);  // moves with the button held leave it sunken
  EXPECT_EQ(save.SpecialEffect(), kSunken);
  QTest::mouseRelease(save.sense(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(ran, std::vector<std::string>{"save "});  // the target exactly, blanks included
  move_over(save);
  EXPECT_EQ(save.SpecialEffect(), kRaised);

  // Straight onto another button: the first goes flat at once, before any tick.
  move_over(find);
  EXPECT_EQ(save.SpecialEffect(), kFlat);
  // The width stays at 1 when flat; it is the frame's shape that makes the edge disappear.
  EXPECT_EQ(save.BorderWidth(), 1);
  EXPECT_EQ(save.frameShape(), QFrame::NoFrame);
  EXPECT_EQ(find.SpecialEffect(), kRaised);

  // Away from every button: the timer's tick flattens the last one.
  desktop::wait_events(std::chrono::milliseconds(60));
  // 60 ms leave room for several ticks of 10 ms. With no area left to watch, the timer switches
  // itself off.
  EXPECT_EQ(find.SpecialEffect(), kFlat);
  EXPECT_EQ(tracker->tocheck(), nullptr);
  EXPECT_FALSE(tracker->Enabled());
}

TEST_F(ToolbuttonTest, TheTrackerTellsTheAreaItLeavesOnceAndNothingForTheSameArea) {
  // The smallest possible target: it only counts how often it is told that the mouse has left.
  struct Area : MouseOutTarget {
    QWidget widget;
    std::string name;
    int outs = 0;
    explicit Area(std::string n) : name(std::move(n)) {}
    std::string Name() const override { return name; }
    void OnMouseOut() override { ++outs; }
    QWidget* area() override { return &widget; }
  } a("A"), b("B");
  ismouseout t;
  // Null on a new tracker is accepted and does not start the timer.
  t.CheckForMe(nullptr);
  EXPECT_EQ(t.tocheck(), nullptr);
  EXPECT_FALSE(t.Enabled());
  t.CheckForMe(&a);
  // Naming the same area again is not a leave, so the count stays at 0.
  t.CheckForMe(&a);
  EXPECT_EQ(a.outs, 0);
  EXPECT_EQ(t.tocheck(), &a);
  t.CheckForMe(&b);
  EXPECT_EQ(a.outs, 1);
  EXPECT_EQ(t.tocheck(), &b);
  t.Timer();  // b is not even showing: the mouse is not over it
  EXPECT_EQ(b.outs, 1);
  // The tick before told b and forgot it, so this one has nobody to tell and the count stays at 1.
  t.Timer();
  EXPECT_EQ(b.outs, 1);
}

TEST_F(ToolbuttonTest, ARightClickGoesToTheButtonsContainerAndRunsNothing) {
  int right_clicks = 0;
  // The signal lets the container answer a right click, while the toolbar's handler is kept for
  // the left button.
  QObject::connect(&save, &qvtoolbutton::RightClick, [&] { ++right_clicks; });
  QTest::mouseClick(save.sense(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(right_clicks, 1);
  EXPECT_TRUE(ran.empty());
}

TEST_F(ToolbuttonTest, ADisabledButtonShowsGreyedAndRunsNothing) {
  // It lies over save at (0, 0), which does no harm, as the events are sent directly to its own
  // hot area.
  qvtoolbutton off(&toolbar);
  off.Init("", "Delete", false, "delete");
  EXPECT_TRUE(off.Visible());
  EXPECT_FALSE(off.Enabled());
  move_over(off);
  EXPECT_EQ(off.SpecialEffect(), kFlat);
  QTest::mouseClick(off.sense(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(off.SpecialEffect(), kFlat);
  EXPECT_TRUE(ran.empty());
  // The same click now runs the handler, so it was the disabled state that held it back before.
  off.SetEnabled(true);
  QTest::mouseClick(off.sense(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(ran, std::vector<std::string>{"delete"});
}

TEST_F(ToolbuttonTest, AfterSetDisabledNeitherTheImageNorTheHotAreaShows) {
  save.SetDisabled();
  EXPECT_FALSE(save.Visible());
  // isVisibleTo asks whether the child would show if save did. Plain isVisible would be false
  // anyway under a hidden parent and prove nothing.
  EXPECT_FALSE(save.Image1()->isVisibleTo(&save));
  EXPECT_FALSE(save.sense()->isVisibleTo(&save));
}

TEST_F(ToolbuttonTest, AHandlerThatIsNotThereIsARunTimeError) {
  // The click now looks for the handler in a program that has none, and removing the registered
  // one leaves nothing to fall back on.
  toolbar.setProperty("qv_tbar_prg", "other");
  names::text_procedures().remove("ORDERS.TBCLICK");
  int error = 0;
  // The hook records the error's number and lets execution go on after it. It refers to a local
  // variable, so it is cleared before the test returns.
  desktop::set_error_hook([&](const desktop::RuntimeError& e, int) {
    error = e.number();
    return desktop::OnError::resume_next;
  });
  QTest::mouseClick(save.sense(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  desktop::clear_error_hook();
  EXPECT_EQ(error, desktop::error::kFileNotFound);
}

TEST_F(ToolbuttonTest, TheLooksShowTheirEdgesAndADisabledPictureIsGreyed) {
  testing_support::WorkDir dir;
  QPixmap drawn(20, 20);
  drawn.fill(Qt::transparent);
  {
    // The block ends the painter before the pixmap is saved.
    QPainter p(&drawn);
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(2, 2, 16, 16);
  }
  ASSERT_TRUE(drawn.save("save.png"));
  QWidget bar;
  bar.setProperty("qv_tbar_hndlr", "tbclick");
  bar.resize(4 * 30, 30);
  // Declared after bar so that the buttons are destroyed first; a parent deleted earlier would
  // take its children with it and leave these pointers dangling.
  std::vector<std::unique_ptr<qvtoolbutton>> buttons;
  for (int i = 0; i < 4; ++i) {
    buttons.push_back(std::make_unique<qvtoolbutton>(&bar));
    // The four are raised, sunken, flat and, for i = 3, disabled.
    buttons.back()->Init("save.png", "Save", i != 3, "save");
    buttons.back()->move(3 + 30 * i, 3);
  }
  buttons[0]->SetSpecialEffect(kRaised);
  buttons[1]->SetSpecialEffect(kSunken);
  EXPECT_EQ(buttons[0]->frameShape(), QFrame::Panel);
  EXPECT_EQ(buttons[0]->frameShadow(), QFrame::Raised);
  EXPECT_EQ(buttons[1]->frameShadow(), QFrame::Sunken);
  EXPECT_EQ(buttons[2]->frameShape(), QFrame::NoFrame);
  const QImage normal = buttons[2]->Image1()->pixmap().toImage();
  const QImage greyed = buttons[3]->Image1()->pixmap().toImage();
  // Reading the middle pixel needs a loaded picture, so the test stops here if there is none.
  ASSERT_FALSE(normal.isNull());
  const QColor centre = normal.pixelColor(normal.width() / 2, normal.height() / 2);
  const QColor grey = greyed.pixelColor(greyed.width() / 2, greyed.height() / 2);
  // The ellipse is filled with (200, 30, 30), a difference of 170 between red and green. In a grey
  // the two are nearly equal.
  EXPECT_GT(centre.red() - centre.green(), 100);
  EXPECT_LT(std::abs(grey.red() - grey.green()), 40) << "the disabled picture has no colour";
  bar.show();
  if (const char* shots = std::getenv("QV_SCREENSHOTS"))
    bar.grab().scaled(bar.size() * 4).save(QString(shots) + "/toolbuttons.png");
}
