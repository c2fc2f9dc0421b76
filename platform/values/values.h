// Values as the desktop runtime knows them: texts, dates, date-times and numbers,
// with the runtime's conversions of each to text.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace values {

// A calendar date; year 0 is the empty date, which holds no date.
struct Date {
  int year = 0;
  int month = 0;
  int day = 0;

  bool empty() const { return year == 0; }
  friend bool operator==(const Date&, const Date&) = default;
};

// A date with a time of day; an empty date makes the empty date-time.
struct DateTime {
  Date date;
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool empty() const { return date.empty(); }
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// One value of the kinds that the message routines accept.
using Value = std::variant<std::string, Date, DateTime, double>;

// The order of day, month and year in date texts.
enum class DateOrder { american, british };

// The date format in force for every date-to-text conversion; american at start.
void set_date_order(DateOrder order);
DateOrder date_order();
// Sets the date order by its name ("BRITISH", "AMERICAN", any case); other names are ignored.
void set_date_format(const std::string& name);

// "dd/mm/yyyy" (british) or "mm/dd/yyyy" (american); blanks and slashes for the empty date.
std::string date_to_text(const Date& date);
// The date text, a blank and "hh:mm:ss"; blanks in the same shape for the empty date-time.
std::string datetime_to_text(const DateTime& value);

// The decimal point of the numbers shown as text: the environment's (the C library's
// numeric locale, which the application object takes from the user's settings) until
// set_decimal_point sets the platform's own.
char decimal_point();
// The thousands separator set with the decimal point; the environment's until then.
char thousands_separator();
void set_decimal_point(char point, char separator);

// The number right-aligned in width characters with the given decimals and the decimal
// point in force; asterisks when it does not fit. number_to_text(5, 10, 2) is "      5.00".
std::string number_to_text(double number, int width = 10, int decimals = 2);
// The same with the point ".", whatever is in force: the form of numbers in files, keys
// and statements.
std::string number_to_plain_text(double number, int width = 10, int decimals = 2);
// Reads a number written with the point "." (an optional sign, digits, an optional
// fraction and exponent), blanks around it allowed; false for anything else, whatever the
// decimal point in force.
bool plain_text_number(std::string_view text, double& out);
// The number that a text begins with, after blanks (an optional sign, digits, an optional
// fraction and exponent, the point "."); 0 when it begins with none. Whatever the locale.
double leading_number(std::string_view text);
// The number that a text a user typed begins with, as leading_number reads it, the point
// being "." or the decimal point in force ("12,5" is 12.5 where the point is ",").
double typed_number(std::string_view text);
// The number in the fewest characters of at most `digits` significant digits, with the point
// "." and an exponent only where it is shorter ("2.5", "0.333333333333333", "1e+20").
std::string shortest_text(double number, int digits = 15);

// The text form of any value: dates and date-times by the date format in force,
// numbers ten wide with two decimals, texts unchanged.
std::string value_to_text(const Value& value);

}  // namespace values
