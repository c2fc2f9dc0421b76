/*
 * Checks the registry of named character windows and the output that follows it. Tests define
 * windows, activate them and release them by name, and the window activated last receives what
 * write_at, write_line and the drawing calls produce. With no window on top, output goes to the
 * screen surface. Windows and forms are global state, so the fixture releases them after each
 * test.
 */
#include "platform/desktop/char_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QToolButton>

#include "platform/desktop/errors.h"
#include "platform/desktop/main_window.h"

using namespace desktop;

namespace {

class CharWindows : public testing::Test {
 protected:
  void TearDown() override {
    release_all_windows();
    for (QWidget* form : forms_) release_form(form);
    QApplication::processEvents();
  }

  // Gives a window of 4 rows by 20 columns at row 2, column 3, sizes that later checks rely on. An
  // empty parent means that the window stands in no other.
  static WindowDefinition definition(const std::string& name, const std::string& parent = "") {
    WindowDefinition s;
    s.name = name;
    s.row = 2;
    s.column = 3;
    s.height = 4;
    s.width = 20;
    s.parent = parent;
    return s;
  }

  // The object name is what activate_window matches. The pointer is kept so that TearDown can
  // release the form.
  QWidget* form(const std::string& name) {
    auto* w = new QWidget;
    w->setObjectName(QString::fromStdString(name));
    forms_.push_back(w);
    return w;
  }

  std::vector<QWidget*> forms_;
};

// Returns 0 when nothing is raised, so 0 cannot serve as an expected error number.
int raised_number(const std::function<void()>& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace

TEST_F(CharWindows, NamesCompareWithoutRegardToCase) {
  define_window(definition("_wWait"));
  EXPECT_TRUE(window_exists("_WWAIT"));
  EXPECT_TRUE(window_exists("_wwait"));
  EXPECT_FALSE(window_exists("_WWAI"));
  ASSERT_TRUE(activate_window("_WWAIT"));
  EXPECT_EQ(window_on_top(), "_wWait");  // as it was defined
}

TEST_F(CharWindows, TheWindowActivatedLastIsOnTopUntilItIsReleased) {
  define_window(definition("first"));
  define_window(definition("second"));
  EXPECT_EQ(window_on_top(), "");  // defined, not yet activated
  activate_window("first");
  activate_window("second");
  EXPECT_EQ(window_on_top(), "second");
  activate_window("first");
  EXPECT_EQ(window_on_top(), "first");
  // Releasing the top window uncovers the one activated before it; releasing the same name twice
  // returns false and raises nothing.
  EXPECT_TRUE(release_window("FIRST"));
  EXPECT_EQ(window_on_top(), "second");
  EXPECT_FALSE(release_window("first"));
  EXPECT_FALSE(window_exists("first"));
}

TEST_F(CharWindows, ActivatingWithoutShowingPutsAWindowOnTopAndLeavesItHidden) {
  define_window(definition("shown"));
  activate_window("shown");
  define_window(definition("_WMSG"));
  // Being on top and being visible are separate: the hidden window takes the output while "shown"
  // stays visible and empty.
  ASSERT_TRUE(activate_window("_WMSG", Activation::no_show));
  EXPECT_EQ(window_on_top(), "_WMSG");
  EXPECT_FALSE(find_window("_WMSG")->shown());
  EXPECT_TRUE(find_window("_WMSG")->isHidden());
  write_line(" goes to the hidden window");
  EXPECT_EQ(find_window("_WMSG")->surface().texts().size(), 1u);
  EXPECT_TRUE(find_window("shown")->surface().texts().empty());
  EXPECT_TRUE(find_window("shown")->shown());
}

TEST_F(CharWindows, ReleasingAWindowReleasesTheWindowsInsideIt) {
  define_window(definition("_WWAIT"));
  // The parent is also found without regard to case. The chain is _WWAIT, _WMSG, inner, so
  // releasing the outermost must reach two levels down and also clear the top, which inner held.
  define_window(definition("_WMSG", "_wwait"));
  define_window(definition("inner", "_WMSG"));
  activate_window("_WWAIT");
  activate_window("inner");
  release_window("_WWAIT");
  EXPECT_FALSE(window_exists("_WMSG"));
  EXPECT_FALSE(window_exists("inner"));
  EXPECT_EQ(window_on_top(), "");
}

TEST_F(CharWindows, BadDefinitionsRaiseErrorsInWords) {
  define_window(definition("outer"));
  define_window(definition("inner", "outer"));
  struct Case {
    WindowDefinition definition;
    int number;
  };
  WindowDefinition negative = definition("negative");
  negative.height = -1;
  const Case cases[] = {
      {definition("lost", "nowhere"), window_error::kNotDefined},
      {definition(""), window_error::kBadDefinition},
      {definition("  "), window_error::kBadDefinition},
      {negative, window_error::kBadDefinition},
      {definition("outer", "inner"), window_error::kBadDefinition},  // inside itself
      {definition("outer", "outer"), window_error::kBadDefinition},
  };
  for (const Case& c : cases)
    EXPECT_EQ(raised_number([&] { define_window(c.definition); }), c.number) << "'" << c.definition.name << "'";
  // A refused definition changes nothing: the attempts to put "outer" inside "inner" or itself
  // leave both windows and their nesting as they were.
  EXPECT_TRUE(window_exists("inner"));
  EXPECT_EQ(find_window("inner")->definition().parent, "outer");
}

TEST_F(CharWindows, DefiningAgainEmptiesAndHidesTheWindowAndTakesItOffTheTop) {
  define_window(definition("w"));
  activate_window("w");
  write_at(1, 1, "text");
  // "W" names the existing window "w", so this redefines it instead of adding a second one.
  WindowDefinition wider = definition("W");
  wider.width = 43;
  define_window(wider);
  // Looked up after the redefinition, so the test does not depend on a pointer from before it.
  const CharWindow* w = find_window("w");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->surface().texts().empty());
  EXPECT_FALSE(w->shown());
  EXPECT_EQ(window_on_top(), "");
  EXPECT_DOUBLE_EQ(window_columns("w"), 43);
  EXPECT_DOUBLE_EQ(window_rows("w"), 4);
}

TEST_F(CharWindows, OutputGoesToTheWindowOnTopAndElseToTheScreen) {
  const Pen dark{{{128, 128, 128}, {0, 0, 0}}, 1};
  const CharFont title{"DejaVu Serif", 13, true};
  WindowDefinition s = definition("export");
  s.font = CharFont{"DejaVu Sans", 8, true};
  define_window(s);
  activate_window("export");
  write_at(1, 26, "Export", title);
  write_at(4, 3, "body");
  draw_line(0.875, 1.75, 0.875, 12.125, dark);
  draw_box(1, 1, 2, 2, dark, Rgb{192, 192, 192});
  // This refers to the surface inside the window, so it may be used only until release_window
  // below.
  const CharSurface& out = find_window("export")->surface();
  ASSERT_EQ(out.texts().size(), 2u);
  EXPECT_EQ(out.texts()[0].font, title);
  EXPECT_EQ(out.texts()[1].font, *s.font);  // the window's own font when none is given
  ASSERT_EQ(out.lines().size(), 1u);
  EXPECT_EQ(out.lines()[0].pen, dark);
  EXPECT_DOUBLE_EQ(out.lines()[0].to_column, 12.125);
  ASSERT_EQ(out.boxes().size(), 1u);
  EXPECT_EQ(out.boxes()[0].fill, (Rgb{192, 192, 192}));
  // Compares addresses: the output functions must reach the window's own surface, not a copy of
  // it.
  EXPECT_EQ(&output_surface(), &out);
  EXPECT_EQ(output_font(), *s.font);
  EXPECT_DOUBLE_EQ(output_columns(), 20);

  clear_output();
  EXPECT_TRUE(out.texts().empty());
  release_window("export");
  write_at(0, 0, "on the screen");
  EXPECT_EQ(screen_surface().texts().back().text, "on the screen");
  EXPECT_EQ(output_font(), screen_font());
  // The screen surface is not released with the windows, so clearing it also keeps this text from
  // later tests.
  clear_output();
  EXPECT_TRUE(screen_surface().texts().empty());
}

TEST_F(CharWindows, AWindowSitsInRowsAndColumnsOfItsParentsFont) {
  WindowDefinition outer = definition("outer");
  outer.font = CharFont{"DejaVu Sans", 8, true};
  define_window(outer);
  WindowDefinition inner = definition("inner", "outer");
  inner.font = CharFont{"DejaVu Sans Mono", 12, false};
  inner.row = 2;
  inner.column = 3;
  inner.height = 1;
  inner.width = 43;
  define_window(inner);
  const FontMetrics parent = cell_metrics(*outer.font);
  const FontMetrics own = cell_metrics(*inner.font);
  const CharWindow* w = find_window("inner");
  EXPECT_EQ(w->parentWidget(), find_window("outer")->client());
  // Position is counted in the parent's cells and size in the window's own. Column 3 and row 2 use
  // the outer font's width and height, while 43 columns by 1 row use the inner font's.
  EXPECT_EQ(w->geometry().topLeft(), QPoint(3 * parent.average_width, 2 * parent.height));
  EXPECT_EQ(w->client()->size(), QSize(43 * own.average_width, own.height));
  EXPECT_EQ(w->font(), *inner.font);
  // Rows and columns may be fractions: row 0.5 starts half a row height down, measured in the
  // window's own font.
  const QRectF cell = w->cell_rect(0.5, 2, 1, 4);
  EXPECT_DOUBLE_EQ(cell.left(), 2.0 * own.average_width);
  EXPECT_DOUBLE_EQ(cell.top(), 0.5 * own.height);
}

TEST_F(CharWindows, AWindowWithoutAFontTakesItsParents) {
  WindowDefinition outer = definition("outer");
  outer.font = CharFont{"DejaVu Sans", 8, true};
  define_window(outer);
  define_window(definition("inner", "outer"));
  define_window(definition("free"));
  // A font left out comes from the parent, and from the screen when there is no parent.
  EXPECT_EQ(find_window("inner")->font(), *outer.font);
  EXPECT_EQ(find_window("free")->font(), screen_font());
}

TEST_F(CharWindows, ActivatingANameThatIsAFormActivatesTheForm) {
  QWidget* f = form("qvReorgWindow");
  // No character window has this name, so the lookup goes on to the forms, again ignoring case. A
  // name found in neither place gives false, not an error.
  EXPECT_TRUE(activate_window("QVREORGWINDOW"));
  EXPECT_TRUE(f->isVisible());
  EXPECT_FALSE(activate_window("nothing of that name"));
  EXPECT_FALSE(activate_window(""));
}

TEST_F(CharWindows, TheCloseBoxReleasesTheWindow) {
  WindowDefinition s = definition("_wexport");
  s.title = "Export";
  s.flags.close_box = true;
  define_window(s);
  activate_window("_wexport");
  auto* close = find_window("_wexport")->findChild<QToolButton*>("close");
  ASSERT_NE(close, nullptr);
  // The button belongs to the window it closes, so its pointer must not be used after this click.
  close->click();
  EXPECT_FALSE(window_exists("_wexport"));
}

TEST_F(CharWindows, TheMinimiseButtonFoldsTheWindowToItsTitleBar) {
  WindowDefinition s = definition("_wqvutil");
  s.title = " QV UTILS ";
  s.flags.minimise = true;
  define_window(s);
  activate_window("_wqvutil");
  CharWindow* w = find_window("_wqvutil");
  // Taken after activation and before folding, so the second click can be checked to restore
  // exactly this height.
  const int full = w->height();
  auto* fold = w->findChild<QToolButton*>("minimise");
  ASSERT_NE(fold, nullptr);
  // A title bar button exists only if its flag is set; here only minimise was asked for.
  EXPECT_EQ(w->findChild<QToolButton*>("close"), nullptr);
  fold->click();
  EXPECT_LT(w->height(), full);
  fold->click();
  EXPECT_EQ(w->height(), full);
}

TEST(TextWidth, IsMeasuredInAverageCharacterWidthsOfTheFont) {
  const CharFont font{"DejaVu Sans", 10, false};
  EXPECT_DOUBLE_EQ(text_width("", font), 0);
  const double short_text = text_width("Loading", font);
  // The exact width depends on the font found on the machine, so the seven letters are only held
  // between 3 and 14 average widths.
  EXPECT_GT(short_text, 3);
  EXPECT_LT(short_text, 14);
  EXPECT_GT(text_width("Loading menu...", font), short_text);
}
