/*
 * Compares and finds the values behind numbered choices; a position out of range gets a blank
 * instead of an error.
 */
#include "runtime/qvform/entry/stored_values.h"

#include "platform/values/text.h"

bool same_stored_value(const names::Value& a, const names::Value& b) {
  // Number 1 and text "1" never match; equal types also make the std::get below valid.
  if (a.index() != b.index()) return false;
  if (const auto* text = std::get_if<std::string>(&a))
    return values::rtrim(*text) == values::rtrim(std::get<std::string>(b));
  return a == b;
}

names::Value stored_value_at(const std::vector<names::Value>& data, int position) {
  if (position >= 1 && position <= static_cast<int>(data.size())) return data[static_cast<std::size_t>(position - 1)];
  if (data.empty()) return std::string();
  return std::visit(
      [](const auto& v) -> names::Value {
        using T = std::decay_t<decltype(v)>;
        // A null first element has no blank of its own, so text stands in.
        if constexpr (std::is_same_v<T, names::Null>)
          return std::string();
        else
          return T{};
      },
      data.front());
}

int stored_value_position(const std::vector<names::Value>& data, const names::Value& value) {
  for (std::size_t i = 0; i < data.size(); ++i)
    if (same_stored_value(data[i], value)) return static_cast<int>(i) + 1;
  return 0;
}
