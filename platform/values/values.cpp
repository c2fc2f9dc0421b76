#include "platform/values/values.h"

#include <cmath>
#include <cstdio>

#include "platform/values/text.h"

namespace values {
namespace {

DateOrder g_order = DateOrder::american;

std::string two(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n % 100);
  return buf;
}

std::string four(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04d", n % 10000);
  return buf;
}

}  // namespace

void set_date_order(DateOrder order) { g_order = order; }
DateOrder date_order() { return g_order; }

void set_date_format(const std::string& name) {
  const std::string n = upper(alltrim(name));
  if (n == "BRITISH") set_date_order(DateOrder::british);
  if (n == "AMERICAN") set_date_order(DateOrder::american);
}

std::string date_to_text(const Date& date) {
  if (date.empty()) return "  /  /    ";
  const std::string d = two(date.day), m = two(date.month);
  const std::string first = g_order == DateOrder::british ? d : m;
  const std::string second = g_order == DateOrder::british ? m : d;
  return first + "/" + second + "/" + four(date.year);
}

std::string datetime_to_text(const DateTime& value) {
  if (value.empty()) return "  /  /       :  :  ";
  return date_to_text(value.date) + " " + two(value.hour) + ":" + two(value.minute) + ":" +
         two(value.second);
}

std::string number_to_text(double number, int width, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, number);
  std::string text = buf;
  if (static_cast<int>(text.size()) > width || !std::isfinite(number))
    return std::string(static_cast<std::size_t>(width), '*');
  return text;
}

std::string value_to_text(const Value& value) {
  struct Visitor {
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const Date& d) const { return date_to_text(d); }
    std::string operator()(const DateTime& t) const { return datetime_to_text(t); }
    std::string operator()(double n) const { return number_to_text(n); }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace values
