// Properties and methods of an object by name, as the platform reaches them: names
// compare without regard to case; an object answers only the names it declares.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/variant.h"

namespace forms {

class Properties {
 public:
  using Getter = std::function<Variant()>;
  using Setter = std::function<void(const Variant&)>;

  // Declares a property read and written through the two functions (a null setter makes
  // it read-only: assigning it is error 1743).
  void declare(std::string_view name, Getter get, Setter set);
  // Declares a property that is the field itself. REQUIRES: field outlives this table.
  void bind(std::string_view name, bool& field);
  void bind(std::string_view name, int& field);
  void bind(std::string_view name, double& field);
  void bind(std::string_view name, std::string& field);

  // Declares a property that holds its own value, as the platform's AddProperty does
  // (declaring it again sets the value).
  void add(std::string_view name, Variant initial);

  bool has(std::string_view name) const;
  // The value; std::nullopt when the object declares no such property.
  std::optional<Variant> get(std::string_view name) const;
  // Assigns the value, converted to the property's kind. A name the object does not
  // declare is error 1734 ("Property X is not found.").
  void set(std::string_view name, const Variant& value);
  // The declared names, in upper case.
  std::vector<std::string> names() const;

 private:
  struct Entry {
    Getter get;
    Setter set;
  };
  std::map<std::string, Entry> entries_;
};

class Methods {
 public:
  using Method = std::function<Variant(const std::vector<Variant>& args)>;

  void declare(std::string_view name, Method method);
  bool has(std::string_view name) const;
  // Runs the method. A name the object does not declare is error 1734.
  Variant call(std::string_view name, const std::vector<Variant>& args = {}) const;

 private:
  std::map<std::string, Method> entries_;
};

// Argument i (from 0) of a call, nothing when the caller passed fewer.
inline const Variant& arg(const std::vector<Variant>& args, std::size_t i) {
  static const Variant none;
  return i < args.size() ? args[i] : none;
}

}  // namespace forms
