/*
 * The tests turn dates into weekday and month names and compare them with fixed texts in UTF-8.
 * Each name is blank-padded to nine characters, counted as Windows-1252 bytes, and an unknown or
 * empty language gives English. The two functions read the language text differently, so each has
 * its own table.
 */
#include "runtime/dates/day_names.h"

#include <gtest/gtest.h>

#include "platform/values/cp1252.h"

namespace {

// A Wednesday, the 3rd of January 2024, and the days after it.
values::Date january(int day) { return {2024, 1, day}; }

TEST(DayNames, WeekdaysInFourLanguagesPaddedToNineCharacters) {
  struct Case {
    int day;  // of January 2024
    const char* language;
    const char* name;
  };
  // The weekday lookup ignores case and blanks around the language and accepts a longer word: "SPA
  // ", " spa" and "Italiano" all match.
  const Case cases[] = {
      {3, "spa", "Miércoles"},  {7, "spa", "Domingo  "},  {6, "spa", "Sabado   "},      {1, "por", "Segunda  "},
      {2, "por", "Terca    "},  {3, "por", "Quarta   "},  {1, "ita", "Lunedí   "},      {5, "ita", "Venerdí  "},
      {7, "ita", "Domenica "},  {3, "eng", "Wednesday"},  {4, "", "Thursday "},         {6, "xyz", "Saturday "},
      {3, "SPA ", "Miércoles"}, {3, " spa", "Miércoles"}, {1, "Italiano", "Lunedí   "},
  };
  for (const Case& c : cases) {
    const std::string name = qvfcdow(january(c.day), c.language);
    EXPECT_EQ(name, c.name) << c.day << " '" << c.language << "'";
    // "Miércoles" takes ten bytes in UTF-8 but nine in Windows-1252, so the width is measured
    // after conversion.
    EXPECT_EQ(values::utf8_to_cp1252(name).size(), 9u) << name;
  }
}

TEST(DayNames, MonthsInFourLanguagesPaddedToNineCharacters) {
  struct Case {
    int month;
    const char* language;
    const char* name;
  };
  // Here a leading blank is not skipped: " spa" gives "January", while "SPA" still gives "Enero".
  const Case cases[] = {
      {9, "spa", "Setiembre"}, {3, "por", "Março    "}, {2, "por", "Fevereiro"},
      {9, "ita", "Settembre"}, {5, "ita", "Maggio   "}, {9, "eng", "September"},
      {5, "", "May      "},    {1, "SPA", "Enero    "}, {1, " spa", "January  "},
  };
  for (const Case& c : cases) {
    const std::string name = qvfcmnth({2023, c.month, 15}, c.language);
    EXPECT_EQ(name, c.name) << c.month << " '" << c.language << "'";
    EXPECT_EQ(values::utf8_to_cp1252(name).size(), 9u) << name;
  }
}

TEST(DayNames, AnEmptyDateGivesNineBlanks) {
  EXPECT_EQ(qvfcdow({}, "spa"), "         ");
  EXPECT_EQ(qvfcmnth({}, "spa"), "         ");
}

}  // namespace
