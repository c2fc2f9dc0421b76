/*
 * Checks the text model behind a character window without showing any widget. Colour pairs are
 * parsed from text, and a CharSurface is filled through write_line, write_at, line and box. Its
 * stored items are then compared by row, which shows how the output position moves and what
 * scrolling shifts or drops.
 */
#include "platform/desktop/char_surface.h"

#include <gtest/gtest.h>

using namespace desktop;

namespace {

const CharFont kFont{"DejaVu Sans", 9, false};

// Keeps the stored order and leaves out column and font, so comparisons also check the order of
// the items.
std::vector<std::pair<double, std::string>> rows_of(const CharSurface& s) {
  std::vector<std::pair<double, std::string>> out;
  for (const TextItem& t : s.texts()) out.emplace_back(t.row, t.text);
  return out;
}

}  // namespace

TEST(ColourPair, ParsesSixComponentsForegroundFirst) {
  const auto pair = parse_colour_pair("RGB(0,0,0,192,192,192)");
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->foreground, (Rgb{0, 0, 0}));
  EXPECT_EQ(pair->background, (Rgb{192, 192, 192}));
  const auto spaced = parse_colour_pair("  rgb ( 1, 2 ,3 ,4,5, 255 ) ");
  ASSERT_TRUE(spaced);
  EXPECT_EQ(*spaced, (ColourPair{{1, 2, 3}, {4, 5, 255}}));
}

TEST(ColourPair, RefusesAnythingElse) {
  // Wrong counts, values outside 0 to 255, empty or unseparated components, a missing bracket and
  // trailing text all give no pair instead of a partial one.
  for (const char* text : {"", "RGB()", "RGB(0,0,0)", "RGB(0,0,0,0,0)", "RGB(0,0,0,0,0,0,0)", "RGB(256,0,0,0,0,0)",
                           "RGB(-1,0,0,0,0,0)", "RGB(0,0,0,0,0,0", "RGB(0,0,0,0,0,0)x", "HSV(0,0,0,0,0,0)",
                           "RGB(0,,0,0,0,0)", "RGB(0 0,0,0,0,0)", "RGB(a,0,0,0,0,0)"})
    EXPECT_FALSE(parse_colour_pair(text)) << text;
}

TEST(LineOutput, AOneRowSurfaceShowsTheLatestLine) {
  CharSurface s(1, 40, kFont, {});
  for (const char* line : {" first", " second", " third"}) s.write_line(line);
  EXPECT_EQ(rows_of(s), (std::vector<std::pair<double, std::string>>{{0, " third"}}));
}

TEST(LineOutput, MovesToTheNextRowAndScrollsAtTheLast) {
  CharSurface s(3, 40, kFont, {});
  s.write_line("a");  // the line output moves down one row before it writes
  s.write_line("b");
  EXPECT_EQ(rows_of(s), (std::vector<std::pair<double, std::string>>{{1, "a"}, {2, "b"}}));
  // Rows run from 0 to 2 and "b" is on the last, so "c" first scrolls everything up by one. "d"
  // scrolls again, which pushes "a" from row 0 off the top.
  s.write_line("c");
  s.write_line("d");
  EXPECT_EQ(rows_of(s), (std::vector<std::pair<double, std::string>>{{0, "b"}, {1, "c"}, {2, "d"}}));
}

TEST(LineOutput, ScrollingDropsWhatLeavesTheTopAndMovesLinesAndBoxes) {
  CharSurface s(2, 40, kFont, {});
  // Writing at row 0 also puts the line output there, so "x" lands on row 1 and "y" has to scroll.
  // The line then spans -0.5 to 0.5 and stays because part of it is still visible, while the box
  // ends at -0.5 and goes.
  s.write_at(0, 5, "top", kFont);
  s.line(0.5, 0, 1.5, 10, Pen{});
  s.box(0, 0, 0.5, 3, Pen{}, std::nullopt);
  s.write_line("x");  // row 1
  s.write_line("y");  // scrolls
  EXPECT_EQ(rows_of(s), (std::vector<std::pair<double, std::string>>{{0, "x"}, {1, "y"}}));
  ASSERT_EQ(s.lines().size(), 1u);
  EXPECT_DOUBLE_EQ(s.lines()[0].from_row, -0.5);
  EXPECT_DOUBLE_EQ(s.lines()[0].to_row, 0.5);
  EXPECT_TRUE(s.boxes().empty());
}

TEST(LineOutput, ClearStartsAgainAtTheTopAndWriteAtMovesIt) {
  CharSurface s(5, 40, kFont, {});
  s.write_line("a");
  s.write_line("b");
  s.clear();
  EXPECT_TRUE(s.texts().empty());
  s.write_line("c");
  EXPECT_EQ(rows_of(s), (std::vector<std::pair<double, std::string>>{{1, "c"}}));
  s.write_at(3, 2, "there", kFont);
  s.write_line("below");
  EXPECT_EQ(rows_of(s).back(), (std::pair<double, std::string>{4, "below"}));
}

TEST(WriteAt, ReplacesTheTextThatBeganAtTheSamePlaceAndKeepsItsFont) {
  const CharFont big{"DejaVu Serif", 14, true};
  CharSurface s(5, 40, kFont, {});
  s.write_at(1.5, 2.25, "old", kFont);
  s.write_at(1.5, 3, "beside", kFont);
  // Only an equal row and column replaces: "beside" at column 3 stays. The new text is stored
  // last, hence index 1, with the font of the new call.
  s.write_at(1.5, 2.25, "new", big);
  ASSERT_EQ(s.texts().size(), 2u);
  EXPECT_EQ(s.texts()[1].text, "new");
  EXPECT_EQ(s.texts()[1].font, big);
  EXPECT_DOUBLE_EQ(s.texts()[1].column, 2.25);
}
