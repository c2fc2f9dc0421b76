// Variables by name, dynamically scoped as the platform's private variables are: a routine
// declares its variables in a Scope, and everything it calls while the scope lives sees
// them, the innermost declaration of a name hiding outer ones. Public variables are seen
// everywhere unless a scope hides them. Names compare without regard to case.
//
// A callee that needs a variable of its caller tests for it with find_variable() and does
// without it when there is none. One thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/names/value.h"

namespace names {

struct Variable {
  std::string name;  // as declared
  Value value;
};

// The variables of one routine, visible to everything called while the scope lives.
// Scopes nest in the order they are made; one that ends before a later one (out of
// order) takes only its own variables away.
class Scope {
 public:
  Scope();
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  // Declares the variable in this scope with the value (the platform's default for a new
  // variable is .F.), hiding a variable of that name of outer scopes. Declaring a name
  // again here resets its value. The reference lives as long as the scope.
  Variable& declare(std::string_view name, Value value = false);
  // The variable declared in this scope itself, or nullptr.
  Variable* own(std::string_view name);

 private:
  std::map<std::string, Variable> variables_;
};

// The innermost visible variable of that name, or nullptr when none exists.
Variable* find_variable(std::string_view name);
// True iff a variable of that name is visible.
bool variable_exists(std::string_view name);
// The value of the visible variable; error 12 ("Variable ... is not found.") when none.
const Value& variable_value(std::string_view name);
// Assigns to the visible variable; when none exists, declares it in the innermost scope
// (the public scope when no routine's scope lives), as an assignment on the platform does.
void assign_variable(std::string_view name, Value value);

// Declares a public variable (kept until release_public()); an existing public variable
// keeps its value.
Variable& declare_public(std::string_view name, Value value = false);
// Removes the public variable, when there is one.
void release_public(std::string_view name);

}  // namespace names
