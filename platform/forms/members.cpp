/*
 * Looks up properties and methods by name for callers that know them only as text. A property is a
 * getter and setter pair over a field, an object's functions or a value of its own, so reading it
 * gives the current state. get() answers nullopt for an unknown name, while set() and call() raise
 * an error.
 */
#include "platform/forms/members.h"

#include <memory>

#include "platform/desktop/errors.h"
#include "platform/values/text.h"

namespace forms {
namespace {

constexpr int kPropertyNotFound = 1734;
constexpr int kPropertyReadOnly = 1743;

// Declaring and looking up both go through here, so tabindex and TabIndex meet at TABINDEX.
std::string key(std::string_view name) { return values::upper(values::alltrim(name)); }

[[noreturn]] void not_found(std::string_view name) {
  desktop::raise(kPropertyNotFound, "Property " + values::upper(values::alltrim(name)) + " is not found.");
}

}  // namespace

void Properties::declare(std::string_view name, Getter get, Setter set) {
  entries_[key(name)] = Entry{std::move(get), std::move(set)};
}

// Holds a reference, not a copy: the field must stay at its address for as long as the property
// can be used.
void Properties::bind(std::string_view name, bool& field) {
  declare(
      name, [&field] { return Variant(field); }, [&field](const Variant& v) { field = to_bool(v); });
}

void Properties::bind(std::string_view name, int& field) {
  declare(
      name, [&field] { return Variant(static_cast<double>(field)); },
      [&field](const Variant& v) { field = to_int(v); });
}

void Properties::bind(std::string_view name, double& field) {
  declare(
      name, [&field] { return Variant(field); }, [&field](const Variant& v) { field = to_number(v); });
}

void Properties::bind(std::string_view name, std::string& field) {
  declare(
      name, [&field] { return Variant(field); }, [&field](const Variant& v) { field = to_text(v); });
}

// Getter and setter share one value, which lives as long as either closure.
void Properties::add(std::string_view name, Variant initial) {
  auto value = std::make_shared<Variant>(std::move(initial));
  declare(
      name, [value] { return *value; }, [value](const Variant& v) { *value = v; });
}

bool Properties::has(std::string_view name) const { return entries_.count(key(name)) != 0; }

std::optional<Variant> Properties::get(std::string_view name) const {
  const auto it = entries_.find(key(name));
  if (it == entries_.end()) return std::nullopt;
  return it->second.get();
}

void Properties::set(std::string_view name, const Variant& value) {
  const auto it = entries_.find(key(name));
  if (it == entries_.end()) not_found(name);
  // An empty setter, such as the nullptr given to declare(), marks the property read-only.
  if (!it->second.set) desktop::raise(kPropertyReadOnly, "Property " + it->first + " is read-only.");
  it->second.set(value);
}

// Names come out in the form key() gives them, not as they were declared.
std::vector<std::string> Properties::names() const {
  std::vector<std::string> out;
  for (const auto& [name, entry] : entries_) out.push_back(name);
  return out;
}

void Methods::declare(std::string_view name, Method method) { entries_[key(name)] = std::move(method); }

bool Methods::has(std::string_view name) const { return entries_.count(key(name)) != 0; }

Variant Methods::call(std::string_view name, const std::vector<Variant>& args) const {
  const auto it = entries_.find(key(name));
  if (it == entries_.end()) not_found(name);
  return it->second(args);
}

}  // namespace forms
