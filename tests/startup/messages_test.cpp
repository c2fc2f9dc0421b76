/*
 * Checks where qv_msgw and qv_rmsgw put a text, how qvauxwin opens and closes the wait window, and
 * which lines and boxes qv_bordw draws. A text goes to the installed log if there is one,
 * otherwise to the one-line window _WMSG, otherwise to the toolbar. Windows, toolbar, installed
 * log and shared() are state of the whole process, so the Messages fixture clears them before and
 * after each test. Frames builds on that fixture with a fixed pixel size, so that frame
 * coordinates can be written as exact numbers.
 */
#include "startup/messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QWindow>
#include <cmath>
#include <optional>

#include "platform/desktop/char_window.h"
#include "platform/desktop/errors.h"
#include "platform/desktop/main_window.h"
#include "runtime/qvform/qvtoolbar.h"
#include "startup/ground/shared.h"
#include "startup/reorg_log.h"

using desktop::CharWindow;

namespace {

class Messages : public testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override {
    // The log is uninstalled and its window released first, so that no sink still points to the
    // list when the remaining windows go.
    close_reorganisation_window();
    reset();
  }

  static void reset() {
    desktop::release_all_windows();
    // The toolbar is made by the first message that needs it and then stays, so a test that
    // expects qvtb() to be null depends on this release.
    release_qvtb();
    // Puts every shared variable back to its default, including qvsx and qvsy; a test that needs
    // its own values must set them after this call.
    shared() = SharedVars{};
    values::set_date_order(values::DateOrder::american);
    values::set_decimal_point('.', ',');  // as the start-up does
    QApplication::processEvents();
  }

  // A window with a list that installs the reorganisation window's log over it while open.
  QListWidget* open_reorganisation_window() {
    // The window has no parent and stays until close_reorganisation_window releases it. The list
    // is its child, so Qt deletes it together with the window.
    reorg_ = new QWidget;
    log_ = new QListWidget(reorg_);
    sink_.emplace(log_);
    // From here on messages go to the list. The installation is made from *sink_, which therefore
    // has to be there first and outlast it.
    installed_.emplace(*sink_);
    return log_;
  }

  // Undoes open_reorganisation_window in reverse order: uninstall, drop the sink, then release the
  // window that owns the list. With nothing open it changes nothing, so the routing test can call
  // it before each case and TearDown can call it again.
  void close_reorganisation_window() {
    installed_.reset();
    sink_.reset();
    if (reorg_) desktop::release_form(reorg_);
    reorg_ = nullptr;
    log_ = nullptr;
  }

  // Gives an empty vector when no window is open, so a test can compare it without asking first
  // whether there is a log.
  std::vector<std::string> log_items() const {
    std::vector<std::string> items;
    if (log_)
      for (int i = 0; i < log_->count(); ++i) items.push_back(log_->item(i)->text().toStdString());
    return items;
  }

  // The result is empty both when _WMSG does not exist and when it exists with nothing written in
  // it; a test that cares about the difference has to look for the window itself.
  static std::vector<std::string> line_texts() {
    std::vector<std::string> texts;
    if (const CharWindow* w = desktop::find_window("_WMSG"))
      for (const auto& t : w->surface().texts()) texts.push_back(t.text);
    return texts;
  }

  // Defines and activates the window, which puts it on top. Position and height are arbitrary; the
  // tests using it look only at its name, its place on top or what is drawn in it.
  static void open_window(const std::string& name, double width = 30) {
    desktop::WindowDefinition definition;
    definition.name = name;
    definition.row = 3;
    definition.column = 4;
    definition.height = 10;
    definition.width = width;
    desktop::define_window(definition);
    desktop::activate_window(name);
  }

  static int main_rows() { return desktop::main_window().rows(); }
  static int main_columns() { return desktop::main_window().columns(); }

  QWidget* reorg_ = nullptr;
  QListWidget* log_ = nullptr;
  // Declared before installed_, because members are destroyed in reverse order: the installation
  // would go before the sink it refers to, even without TearDown.
  std::optional<ReorgLog> sink_;
  std::optional<messages::InstalledLog> installed_;
};

}  // namespace

// The log wins over whatever window is on top. Without it, the name of the top window decides
// between line and toolbar, and for _WMSG the case of the letters does not matter.
TEST_F(Messages, RouteToTheLogTheOneLineWindowOrTheToolbar) {
  enum class Where { log, line, toolbar };
  struct Case {
    const char* name;
    bool reorganisation_window;
    const char* on_top;  // "_WWAIT" opens the wait window; other names a plain window
    Where where;
  } cases[] = {
      {"reorganisation window alone", true, "", Where::log},
      {"reorganisation window under the wait window", true, "_WWAIT", Where::log},
      {"reorganisation window under a message window", true, "_WMSG", Where::log},
      {"wait window on top", false, "_WWAIT", Where::line},
      {"message window on top", false, "_WMSG", Where::line},
      {"message window named in lower case", false, "_wmsg", Where::line},
      {"another window on top", false, "_wexport", Where::toolbar},
      {"no window", false, "", Where::toolbar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture. Without this, the wait window of one case would still be on top
    // in the next, and a toolbar made earlier would break the check for null.
    reset();
    close_reorganisation_window();
    if (c.reorganisation_window) open_reorganisation_window();
    // "SET" opens _WWAIT and, inside it, a hidden _WMSG, so this case has both windows, while the
    // others open a single plain one.
    if (std::string(c.on_top) == "_WWAIT")
      qvauxwin("SET");
    else if (*c.on_top)
      open_window(c.on_top);

    qv_msgw(std::string("Creando la tabla ACRLIN (Remote)."));

    EXPECT_EQ(log_items(), c.where == Where::log ? std::vector<std::string>{"Creando la tabla ACRLIN (Remote)."}
                                                 : std::vector<std::string>{});
    // The one-line window puts a blank in front of the text; the log and the toolbar take the text
    // as it is.
    EXPECT_EQ(line_texts(), c.where == Where::line ? std::vector<std::string>{" Creando la tabla ACRLIN (Remote)."}
                                                   : std::vector<std::string>{});
    if (c.where == Where::toolbar) {
      ASSERT_NE(qvtb(), nullptr);
      EXPECT_EQ(qvtb()->GetMessageValue(), "Creando la tabla ACRLIN (Remote).");
      EXPECT_TRUE(qvtb()->Visible());
    } else {
      // A message shown elsewhere must not even create the toolbar, so null is expected here and
      // not just a hidden toolbar.
      EXPECT_EQ(qvtb(), nullptr);
    }
  }
}

// Numbers come out right-aligned in ten places with two decimals: 5.0 is six blanks and "5.00",
// and -1234.567 is rounded to "-1234.57" behind two blanks. Only blanks at the end are cut, so a
// text of one blank becomes empty.
TEST_F(Messages, ValuesBecomeTextsWithoutTrailingBlanks) {
  struct Case {
    values::Value value;
    const char* text;
  } cases[] = {
      {5.0, "      5.00"},
      {-1234.567, "  -1234.57"},
      {values::Date{2026, 12, 21}, "21/12/2026"},
      {values::DateTime{{2026, 1, 2}, 3, 4, 5}, "02/01/2026 03:04:05"},
      {std::string("Creando el índice ACRLIN01 ...   "), "Creando el índice ACRLIN01 ..."},
      {std::string("  leading blanks stay"), "  leading blanks stay"},
      {std::string(" "), ""},
  };
  values::set_date_format("BRITISH");
  for (const Case& c : cases) {
    qv_msgw(c.value);
    ASSERT_NE(qvtb(), nullptr);
    EXPECT_EQ(qvtb()->GetMessageValue(), c.text);
  }
  // The format is looked up when the message is written: the same date that gave 21/12/2026 above
  // now starts with the month.
  values::set_date_format("AMERICAN");
  qv_msgw(values::Date{2026, 12, 21});
  EXPECT_EQ(qvtb()->GetMessageValue(), "12/21/2026");
}

// The single blank is trimmed to an empty text but still adds an item of its own, which is how the
// log gets its spacing lines.
TEST_F(Messages, TheBlankLineIsAnEmptyLogItem) {
  open_reorganisation_window();
  qv_msgw(std::string("Creando el índice ACRLIN01 ..."));
  qv_msgw(std::string(" "));
  EXPECT_EQ(log_items(), (std::vector<std::string>{"Creando el índice ACRLIN01 ...", ""}));
}

TEST_F(Messages, TheBlankLineEmptiesTheToolbarWithoutShowingItAgain) {
  qv_msgw(std::string("first"));  // creates the toolbar and shows it
  ASSERT_NE(qvtb(), nullptr);
  EXPECT_TRUE(qvtb()->Visible());
  EXPECT_EQ(desktop::main_window().toolBarArea(qvtb()), Qt::BottomToolBarArea);
  // Hidden by hand, so that the next message shows whether a blank text brings the toolbar back.
  // It only clears the value; the following text, which is not blank, shows the toolbar again.
  qvtb()->HideSB();
  qv_msgw(std::string(" "));
  EXPECT_FALSE(qvtb()->Visible());
  EXPECT_EQ(qvtb()->GetMessageValue(), "");
  qv_msgw(std::string("back"));
  EXPECT_TRUE(qvtb()->Visible());
  EXPECT_EQ(qvtb()->GetMessageValue(), "back");
}

// A log on a screen is drawn while the run goes on; on the offscreen platform of an
// unattended run nobody sees it, and it is not drawn until the run is over.
TEST_F(Messages, TheLogRepaintsWhileTheRunGoesOnWhereItIsSeenAndEndsScrolledToItsLastItem) {
  QListWidget* log = open_reorganisation_window();
  reorg_->resize(300, 120);
  log->setGeometry(0, 0, 300, 120);
  reorg_->show();
  // A window is painted only once the platform has exposed it, so this waits for that, in at most
  // 20 rounds of up to 50 ms, about one second. After that the test goes on either way.
  for (int i = 0; i < 20 && !reorg_->windowHandle()->isExposed(); ++i)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++paints;
      // Returning false lets the event go on to the viewport, so counting does not keep the list
      // from being painted.
      return false;
    }
  } counter;
  // An item view paints its items on its viewport, so the paint events arrive there and not at the
  // list itself.
  log->viewport()->installEventFilter(&counter);
  // No event loop runs between these calls, so a paint counted here was caused by qv_rmsgw itself.
  // A hundred lines are also far more than a list 120 pixels high can show.
  for (int i = 1; i <= 100; ++i) qv_rmsgw("line " + std::to_string(i));
  if (QGuiApplication::platformName() == "offscreen")
    EXPECT_EQ(counter.paints, 0);
  else
    EXPECT_GT(counter.paints, 0);  // painted while the run went on, before any event loop
  ASSERT_EQ(log->count(), 100);
  QApplication::processEvents();  // the run is over: the window's loop takes over
  const QRect last = log->visualItemRect(log->item(99));
  EXPECT_TRUE(log->viewport()->rect().intersects(last));
  // With the first item out of sight, the last one is visible because the list was scrolled and
  // not because everything fits.
  EXPECT_FALSE(log->viewport()->rect().intersects(log->visualItemRect(log->item(0))));
  // The counter is local to this test while the list lives until TearDown, so the filter is taken
  // off before the counter goes.
  log->viewport()->removeEventFilter(&counter);
}

TEST_F(Messages, TheOneLineWindowIsCentredOnTheMainWindow) {
  const std::string text = "Loading menu...";
  qv_rmsgw(text);
  const CharWindow* w = desktop::find_window("_WMSG");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->definition().parent, "");
  EXPECT_DOUBLE_EQ(w->definition().row, main_rows() / 2.0 - 1);
  // 15 is the number of characters in the text. In a main window of 80 columns the line would
  // start at (80 - 15) / 2 = 32.5.
  EXPECT_DOUBLE_EQ(w->definition().column, (main_columns() - 15) / 2.0);
  EXPECT_DOUBLE_EQ(w->definition().height, 1);
  // The width is measured in the screen font and gets 4 columns of margin, whereas the column
  // above comes from the character count.
  EXPECT_DOUBLE_EQ(w->definition().width, desktop::text_width(text, desktop::screen_font()) + 4);
  EXPECT_EQ(w->font(), desktop::screen_font());
  EXPECT_TRUE(w->shown());
  EXPECT_EQ(desktop::window_on_top(), "_WMSG");
  ASSERT_EQ(w->surface().texts().size(), 1u);
  EXPECT_DOUBLE_EQ(w->surface().texts()[0].row, 0);
  EXPECT_EQ(w->surface().texts()[0].text, " Loading menu...");
}

TEST_F(Messages, ATextWiderThanTheMainWindowCentresAtColumnZero) {
  // Ten characters too many would give a start column of -5, which is raised to 0. The second text
  // fills the main window exactly and gives 0 without that limit.
  qv_rmsgw(std::string(static_cast<std::size_t>(main_columns() + 10), 'x'));
  EXPECT_DOUBLE_EQ(desktop::find_window("_WMSG")->definition().column, 0);
  qv_rmsgw(std::string(static_cast<std::size_t>(main_columns()), 'x'));
  EXPECT_DOUBLE_EQ(desktop::find_window("_WMSG")->definition().column, 0);
}

TEST_F(Messages, TheOneLineWindowKeepsItsWidthAndWidensForALongerText) {
  const std::string first = "Creando la tabla ACRLIN";
  qv_rmsgw(first);
  const double width = desktop::window_columns("_WMSG");
  const double column = desktop::find_window("_WMSG")->definition().column;

  // A shorter text reuses the open window: neither width nor column is worked out again, so the
  // line does not jump about between messages.
  qv_rmsgw("short");
  EXPECT_DOUBLE_EQ(desktop::window_columns("_WMSG"), width);
  EXPECT_DOUBLE_EQ(desktop::find_window("_WMSG")->definition().column, column);
  EXPECT_EQ(line_texts(), (std::vector<std::string>{" short"}));  // one row: the latest line

  // Rounding up and adding 6 makes the text longer than the window whatever the font measures. A
  // width of 26.4 would give 33 letters and a new width of 37.
  const std::string longer(static_cast<std::size_t>(std::ceil(width)) + 6, 'L');
  qv_rmsgw(longer);
  EXPECT_DOUBLE_EQ(desktop::window_columns("_WMSG"), longer.size() + 4.0);  // its length, not its display width
  EXPECT_DOUBLE_EQ(desktop::find_window("_WMSG")->definition().column,
                   std::max(0.0, (main_columns() - static_cast<double>(longer.size())) / 2));
  EXPECT_EQ(line_texts(), (std::vector<std::string>{" " + longer}));
}

// Inside the wait window the line does not follow its text: 80 letters would widen a line of its
// own to 84 columns, but here it stays at 43. The whole text is still written to the surface, and
// the next message replaces it.
TEST_F(Messages, TheWaitWindowsLineKeepsItsWidth) {
  qvauxwin("SET");
  const std::string longer(80, 'L');
  qv_msgw(longer);
  const CharWindow* w = desktop::find_window("_WMSG");
  EXPECT_DOUBLE_EQ(w->definition().width, 43);
  EXPECT_EQ(w->definition().parent, "_WWAIT");
  EXPECT_EQ(line_texts(), (std::vector<std::string>{" " + longer}));
  EXPECT_TRUE(w->shown());
  EXPECT_EQ(desktop::window_on_top(), "_WMSG");
  qv_msgw(std::string("next"));
  EXPECT_EQ(line_texts(), (std::vector<std::string>{" next"}));
}

TEST_F(Messages, AHiddenPlaceholderIsWidenedCentredAndShown) {
  // How the run-time error handler borrows the message window.
  desktop::WindowDefinition placeholder;
  placeholder.name = "_WMSG";
  placeholder.row = 1;
  placeholder.column = 1;
  placeholder.height = 1;
  placeholder.width = 1;
  desktop::define_window(placeholder);
  // Activated without being shown, the placeholder still counts for the routing, so the message
  // goes to it and not to the toolbar.
  desktop::activate_window("_WMSG", desktop::Activation::no_show);
  const std::string text = "El archivo está en uso";  // 22 characters, 23 bytes
  qv_msgw(text);
  const CharWindow* w = desktop::find_window("_WMSG");
  // 22 characters plus 4. Counting bytes would give 27, because the accented letter takes two in
  // UTF-8, and would also shift the column by half a place.
  EXPECT_DOUBLE_EQ(w->definition().width, 26);
  EXPECT_DOUBLE_EQ(w->definition().column, std::max(0.0, (main_columns() - 22) / 2.0));
  EXPECT_DOUBLE_EQ(w->definition().row, main_rows() / 2.0 - 1);
  EXPECT_TRUE(w->shown());
  EXPECT_EQ(line_texts(), (std::vector<std::string>{" El archivo está en uso"}));
}

TEST_F(Messages, SetOpensTheWaitWindowWithItsFrameAndLine) {
  // Fixes the pixel at 1/8 column and 1/16 row, so that the frame coordinates below do not depend
  // on the fonts of the machine.
  shared().qvsx = 8;
  shared().qvsy = 16;
  qvauxwin("SET");
  const CharWindow* wait = desktop::find_window("_WWAIT");
  ASSERT_NE(wait, nullptr);
  const desktop::CharFont font{"MS Sans Serif", 8, true};
  EXPECT_DOUBLE_EQ(wait->definition().row, main_rows() / 2.0 - 6);
  // Half of the window's 50 columns to the left of the middle, which centres it.
  EXPECT_DOUBLE_EQ(wait->definition().column, main_columns() / 2.0 - 25);
  EXPECT_DOUBLE_EQ(wait->definition().height, 5);
  EXPECT_DOUBLE_EQ(wait->definition().width, 50);
  EXPECT_EQ(wait->definition().parent, "");
  EXPECT_EQ(wait->font(), font);
  EXPECT_EQ(wait->surface().colours(), (desktop::ColourPair{{0, 0, 0}, {192, 192, 192}}));
  EXPECT_TRUE(wait->shown());
  EXPECT_EQ(desktop::window_on_top(), "_WWAIT");

  // The etched frame at top 1, left 1, height 3, length 48.
  const auto& lines = wait->surface().lines();
  // An etched frame is two rectangles of four lines each. The first line starts two pixels outside
  // top 1 and left 1: 1 - 2/16 = 0.875 and 1 - 2/8 = 0.75.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_DOUBLE_EQ(lines[0].from_row, 0.875);
  EXPECT_DOUBLE_EQ(lines[0].from_column, 0.75);
  EXPECT_DOUBLE_EQ(lines[0].to_column, 49.125);
  EXPECT_DOUBLE_EQ(lines[7].to_row, 4.0625);
  EXPECT_TRUE(wait->surface().boxes().empty());

  const CharWindow* line = desktop::find_window("_WMSG");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->definition().parent, "_WWAIT");
  // As a child widget of the client area, the line moves and disappears together with the wait
  // window.
  EXPECT_EQ(line->parentWidget(), wait->client());
  EXPECT_DOUBLE_EQ(line->definition().row, 2);
  EXPECT_DOUBLE_EQ(line->definition().column, 3);
  EXPECT_DOUBLE_EQ(line->definition().height, 1);
  EXPECT_DOUBLE_EQ(line->definition().width, 43);
  EXPECT_EQ(line->font(), font);
  EXPECT_EQ(line->surface().colours(), (desktop::ColourPair{{0, 0, 0}, {255, 255, 255}}));
  EXPECT_FALSE(line->shown());  // the first line written there shows it
}

TEST_F(Messages, AnyOtherTextClosesBothWaitWindows) {
  // Only the exact text "SET" opens the windows. " SET" with a leading blank closes them like any
  // other text, and so does the empty one.
  for (const char* action : {"RESET", "", "CLOSE", " SET"}) {
    qvauxwin("SET");
    // Opened after the wait windows and therefore above them, to check that both are closed by
    // name and that the window on top keeps its place.
    open_window("_wexport");
    qvauxwin(action);
    EXPECT_FALSE(desktop::window_exists("_WMSG")) << action;
    EXPECT_FALSE(desktop::window_exists("_WWAIT")) << action;
    EXPECT_EQ(desktop::window_on_top(), "_wexport") << action;
    desktop::release_window("_wexport");
  }
  qvauxwin("RESET");  // with nothing open
  EXPECT_FALSE(desktop::window_exists("_WWAIT"));
}

namespace {

// One line of a frame in rows and columns of the window, with the foreground colour of its pen.
// Width and background are the same for a whole frame and are passed to expect_lines separately.
struct ExpectedLine {
  double from_row, from_column, to_row, to_column;
  desktop::Rgb colour;
};

constexpr desktop::Rgb kDark{128, 128, 128}, kWhite{255, 255, 255}, kGray{192, 192, 192}, kBlack{0, 0, 0};

class Frames : public Messages {
 protected:
  void SetUp() override {
    // Has to come first: it replaces the whole of shared() and releases all windows, which would
    // undo the lines below.
    Messages::SetUp();
    shared().qvsx = 8;   // one pixel: 0.125 columns
    shared().qvsy = 16;  // and 0.0625 rows
    open_window("frame", 60);
  }

  static const std::vector<desktop::LineItem>& lines() { return desktop::find_window("frame")->surface().lines(); }

  // Compares the lines in the order in which they were drawn. The order matters, because a later
  // line paints over an earlier one where they cross.
  static void expect_lines(const std::vector<ExpectedLine>& expected, int width, const desktop::Rgb& background) {
    // Ends this helper before a missing line could be indexed; the calling test itself goes on.
    ASSERT_EQ(lines().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE("line " + std::to_string(i + 1));
      const auto& got = lines()[i];
      EXPECT_DOUBLE_EQ(got.from_row, expected[i].from_row);
      EXPECT_DOUBLE_EQ(got.from_column, expected[i].from_column);
      EXPECT_DOUBLE_EQ(got.to_row, expected[i].to_row);
      EXPECT_DOUBLE_EQ(got.to_column, expected[i].to_column);
      EXPECT_EQ(got.pen.colours.foreground, expected[i].colour);
      EXPECT_EQ(got.pen.colours.background, background);
      EXPECT_EQ(got.pen.width, width);
    }
  }
};

}  // namespace

// Top 1, left 2, height 3, length 10: right edge 11.875, bottom 3.9375.
TEST_F(Frames, ThreeDWithoutFillIsEtched) {
  // The 3D type uses its own dark and white pens and not the colours of the pair. The dark
  // rectangle begins two pixels outside the given corner, and the white one lies a pixel further
  // in and down: 0.875 against 0.9375 at the top.
  qv_bordw(1, 2, 3, 10, "RGB(0,0,0,192,192,192)", false, "3D", 1);
  expect_lines({{0.875, 1.75, 0.875, 12.125, kDark},
                {0.875, 1.75, 4.0625, 1.75, kDark},
                {4.0, 2, 4.0, 12.125, kDark},
                {1, 12.0, 4.0625, 12.0, kDark},
                {4.0625, 1.875, 4.0625, 12.25, kWhite},
                {0.9375, 12.125, 4.0625, 12.125, kWhite},
                {0.9375, 1.875, 0.9375, 12.125, kWhite},
                {0.9375, 1.875, 4.0625, 1.875, kWhite}},
               1, kBlack);
  EXPECT_TRUE(desktop::find_window("frame")->surface().boxes().empty());
}

TEST_F(Frames, ThreeDWithFillIsABoxAndASunkenFrame) {
  // With a fill, the box is drawn from two pixels outside the top left corner to three beyond the
  // bottom right: 3.9375 + 3/16 = 4.125 and 11.875 + 3/8 = 12.25. Dark and black at the top and
  // left, white and gray opposite, make it look sunken.
  qv_bordw(1, 2, 3, 10, "RGB(0,0,0,192,192,192)", true, "3D", 1);
  const auto& boxes = desktop::find_window("frame")->surface().boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_DOUBLE_EQ(boxes[0].top, 0.875);
  EXPECT_DOUBLE_EQ(boxes[0].left, 1.75);
  EXPECT_DOUBLE_EQ(boxes[0].bottom, 4.125);
  EXPECT_DOUBLE_EQ(boxes[0].right, 12.25);
  EXPECT_EQ(boxes[0].fill, kGray);  // the pair's background
  EXPECT_EQ(boxes[0].pen.colours.foreground, kBlack);
  expect_lines({{0.875, 1.75, 0.875, 12.125, kDark},
                {0.875, 1.75, 4.0625, 1.75, kDark},
                {4.0625, 1.75, 4.0625, 12.25, kWhite},
                {0.875, 12.125, 4.125, 12.125, kWhite},
                {0.9375, 1.875, 0.9375, 12.0, kBlack},
                {0.9375, 1.875, 4.0, 1.875, kBlack},
                {4.0, 1.875, 4.0, 12.125, kGray},
                {0.9375, 12.0, 4.0625, 12.0, kGray}},
               1, kBlack);
}

// Here b = 1 + 3 = 4 and r = 2 + 10 = 12. Pen 6 puts the bottom line at 4 + 2/16 - 6/16 = 3.75 and
// the right one at 12 + 2/8 - 6/8 = 11.5. Pen 9 counts as 6 and gives the same.
TEST_F(Frames, SingleIsFourLinesOfThePenCappedAtSix) {
  struct Case {
    int pen;
    int width;
    double bottom_row;    // b + 2y - py
    double right_column;  // r + 2x - px
  } cases[] = {{1, 1, 4.0625, 12.125}, {2, 2, 4.0, 12.0}, {6, 6, 3.75, 11.5}, {9, 6, 3.75, 11.5}};
  // Two clearly different colours show which half of the pair goes where: the first three numbers
  // are the line, the last three the pen's background.
  const desktop::Rgb red{255, 0, 0}, blue{0, 0, 255};
  for (const Case& c : cases) {
    SCOPED_TRACE("pen " + std::to_string(c.pen));
    // Lines add up on the surface, so those of the previous pen have to go or the count of four
    // would not hold.
    desktop::clear_output();
    qv_bordw(1, 2, 3, 10, "RGB(255,0,0,0,0,255)", false, "single", c.pen);
    expect_lines({{0.875, 1.75, 0.875, 12.125, red},
                  {0.875, 1.75, 4.0625, 1.75, red},
                  {c.bottom_row, 1.75, c.bottom_row, 12.25, red},
                  {0.875, c.right_column, 4.0625, c.right_column, red}},
                 c.width, blue);
  }
}

TEST_F(Frames, AnotherTypeDrawsNoLines) {
  qv_bordw(1, 2, 3, 10, "RGB(0,0,0,192,192,192)", false, "double", 1);
  EXPECT_TRUE(lines().empty());
}

// The pair has three numbers instead of six. The error must quote the text it was given, so that
// the faulty call can be found.
TEST_F(Frames, ABadColourPairIsARuntimeErrorNamingIt) {
  try {
    qv_bordw(1, 2, 3, 10, "RGB(0,0,0)", false, "3D", 1);
    // Reached only if nothing was thrown. FAIL records the failure and returns; it throws nothing
    // that the handler below could catch.
    FAIL();
  } catch (const desktop::RuntimeError& e) {
    EXPECT_EQ(e.number(), desktop::window_error::kBadColour);
    EXPECT_NE(e.message().find("RGB(0,0,0)"), std::string::npos);
  }
}

TEST_F(Frames, BeforeTheScreenFontIsMeasuredThePixelComesFromTheFont) {
  // Zero means not measured yet, and no pixel size can be derived from it, so qv_bordw has to
  // measure the font in shared() instead.
  shared().qvsx = 0;
  shared().qvsy = 0;
  qv_bordw(1, 2, 3, 10, "RGB(0,0,0,192,192,192)", false, "3D", 1);
  ASSERT_EQ(lines().size(), 8u);
  const desktop::FontMetrics m = desktop::measure_font(shared().qv_font, static_cast<int>(shared().qv_sfont));
  // Two pixels to the left of column 2, as in the other tests: an average width of 8 would give
  // the 1.75 seen there.
  EXPECT_DOUBLE_EQ(lines()[0].from_column, 2 - 2.0 / m.average_width);
  EXPECT_DOUBLE_EQ(lines()[0].from_row, 1 - 2.0 / m.height);
}
