/*
 * Checks the translation of a form's input mask into Qt's mask language, first as text and then by
 * typing into a QLineEdit that uses the result.
 */
#include "runtime/qvform/core/input_mask.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

namespace {

TEST(InputMask, OnlyNineAndXTakeInputAndEveryOtherCharacterStands) {
  struct Case {
    const char* mask;
    // A 9 becomes Qt's 0 and an X becomes x, both of which permit a character without requiring
    // one. The rest is escaped, because letters such as A, N and H or signs such as > and ; have a
    // meaning of their own in a Qt mask.
    const char* qt;
  } cases[] = {{"", ""},
               {"999", "000"},
               {"99/99/9999", "00\\/00\\/0000"},
               {"XXX", "xxx"},
               {"AM99", "\\A\\M00"},
               {"N#H>9<", "\\N\\#\\H\\>0\\<"},
               {"9;9", "0\\;0"},
               {"Año 9", "\\A\\ñ\\o\\ 0"}};
  for (const Case& c : cases) EXPECT_EQ(qt_input_mask(c.mask), c.qt) << c.mask;
}

TEST(InputMask, AFieldTakesInputOnlyAtItsPositions) {
  QLineEdit field;
  field.setInputMask(QString::fromStdString(qt_input_mask("AM 99-X")));
  field.setCursorPosition(0);
  // 1 and 2 fill the digits, z skips the literal dash to reach the X position, and 3 finds no
  // place left.
  QTest::keyClicks(&field, "12z3");
  EXPECT_EQ(field.text().toStdString(), "AM 12-z") << "the literals stand, the positions take the input";
  QLineEdit number;
  number.setInputMask(QString::fromStdString(qt_input_mask("999")));
  number.setCursorPosition(0);
  QTest::keyClicks(&number, "a-b");
  EXPECT_EQ(number.text().toStdString(), "") << "letters do not enter a digit's place";
}

}  // namespace
