/*
 * Turns a date into the name of its weekday or month in one of four languages, as a field of fixed
 * width. Both functions answer blanks for an empty date, pick a row of a table, let in_language
 * choose the column and pad the result.
 */
#include "runtime/dates/day_names.h"

#include <chrono>

#include "platform/values/text.h"
#include "startup/ground/localized.h"

namespace {

// The longest names in the tables, such as Miércoles and Wednesday, have exactly 9 characters.
constexpr std::size_t kWidth = 9;

// Rows start at Sunday because c_encoding() numbers Sunday 0 and Saturday 6; moving a row changes
// the day it names.
constexpr Localized kWeekdays[] = {
    {"Domingo", "Domingo", "Domenica", "Sunday"}, {"Lunes", "Segunda", "Lunedí", "Monday"},
    {"Martes", "Terca", "Martedí", "Tuesday"},    {"Miércoles", "Quarta", "Mercoledí", "Wednesday"},
    {"Jueves", "Quinta", "Giovedí", "Thursday"},  {"Viernes", "Sexta", "Venerdí", "Friday"},
    {"Sabado", "Sabado", "Sabato", "Saturday"},
};

constexpr Localized kMonths[] = {
    {"Enero", "Janeiro", "Gennaio", "January"},
    {"Febrero", "Fevereiro", "Febbraio", "February"},
    {"Marzo", "Março", "Marzo", "March"},
    {"Abril", "Abril", "Aprile", "April"},
    {"Mayo", "Maio", "Maggio", "May"},
    {"Junio", "Junho", "Giugno", "June"},
    {"Julio", "Julho", "Luglio", "July"},
    {"Agosto", "Agosto", "Agosto", "August"},
    {"Setiembre", "Setembro", "Settembre", "September"},
    {"Octubre", "Outubro", "Ottobre", "October"},
    {"Noviembre", "Novembro", "Novembre", "November"},
    {"Diciembre", "Dezembro", "Dicembre", "December"},
};

// The name padded to 9 characters; an accented letter counts as one.
std::string padded(const std::string& name) {
  std::size_t characters = 0;
  // UTF-8 continuation bytes (10xxxxxx) are not counted. Março takes 6 bytes but counts 5
  // characters, so it gets 4 blanks.
  for (const char c : name)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  // The comparison also keeps the unsigned subtraction from wrapping for a name longer than the
  // field.
  return characters >= kWidth ? name : name + std::string(kWidth - characters, ' ');
}

}  // namespace

std::string qvfcdow(const values::Date& date, const std::string& language) {
  if (date.empty()) return std::string(kWidth, ' ');
  using namespace std::chrono;
  const weekday day{sys_days{year{date.year} / month{static_cast<unsigned>(date.month)} /
                             std::chrono::day{static_cast<unsigned>(date.day)}}};
  return padded(in_language(kWeekdays[day.c_encoding()], values::lower(values::alltrim(language))));
}

std::string qvfcmnth(const values::Date& date, const std::string& language) {
  // The month is tested because it indexes the table directly.
  if (date.empty() || date.month < 1 || date.month > 12) return std::string(kWidth, ' ');
  return padded(in_language(kMonths[date.month - 1], values::lower(language)));
}
