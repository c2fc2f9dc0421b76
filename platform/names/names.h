// Procedures run by name. Names compare without regard to case, as the platform's do;
// running a name that is not registered is a run-time error.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/desktop/errors.h"
#include "platform/values/text.h"

namespace names {

template <class Signature>
class Registry;

template <class R, class... Args>
class Registry<R(Args...)> {
 public:
  using Procedure = std::function<R(Args...)>;

  // Registers (or replaces) the procedure under name.
  void add(std::string_view name, Procedure procedure) { procedures_[key(name)] = std::move(procedure); }
  void remove(std::string_view name) { procedures_.erase(key(name)); }
  bool contains(std::string_view name) const { return procedures_.count(key(name)) != 0; }

  // Runs the procedure registered under name. A missing name raises error 1.
  R run(std::string_view name, Args... args) const {
    const auto it = procedures_.find(key(name));
    if (it == procedures_.end())
      desktop::raise(desktop::error::kFileNotFound, "Program '" + values::alltrim(name) + "' is not defined.");
    return it->second(std::forward<Args>(args)...);
  }

 private:
  static std::string key(std::string_view name) { return values::upper(values::alltrim(name)); }
  std::map<std::string, Procedure> procedures_;
};

// Steps and menu members that take no arguments.
Registry<void()>& programs();

// Procedures of one text argument that programs hold: registered as "PROGRAM.PROCEDURE",
// or by the procedure's name alone for one that any program may call.
Registry<void(const std::string&)>& text_procedures();
// Runs the procedure of the program (or, when the program holds none of that name, the
// procedure registered by its name alone) with the argument; error 1 when neither exists.
void run_in_program(std::string_view program, std::string_view procedure, const std::string& argument);

}  // namespace names
