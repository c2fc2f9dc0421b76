/*
 * Keeps the live scopes in a list of pointers and the public variables in a map. Lookups go
 * through the scopes from newest to oldest and then the public map, and assignment uses the same
 * lookup before it creates anything.
 */
#include "platform/names/variables.h"

#include <algorithm>
#include <vector>

#include "platform/desktop/errors.h"
#include "platform/values/text.h"

namespace names {
namespace {

std::string key(std::string_view name) { return values::upper(values::alltrim(name)); }

// The scopes that live, oldest first.
std::vector<Scope*>& scopes() {
  // The scopes are not owned here; each enters and removes itself.
  static std::vector<Scope*> list;
  return list;
}

std::map<std::string, Variable>& publics() {
  static std::map<std::string, Variable> m;
  return m;
}

}  // namespace

Scope::Scope() { scopes().push_back(this); }

Scope::~Scope() {
  auto& list = scopes();
  // Removed by address rather than popped, because a scope may end before a later one.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Variable& Scope::declare(std::string_view name, Value value) {
  Variable& v = variables_[key(name)];
  v.name = values::alltrim(name);
  v.value = std::move(value);
  // Map nodes do not move, so the reference stays valid while other names are declared.
  return v;
}

Variable* Scope::own(std::string_view name) {
  const auto it = variables_.find(key(name));
  return it == variables_.end() ? nullptr : &it->second;
}

Variable* find_variable(std::string_view name) {
  auto& list = scopes();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (Variable* v = (*it)->own(name)) return v;
  const auto found = publics().find(key(name));
  return found == publics().end() ? nullptr : &found->second;
}

bool variable_exists(std::string_view name) { return find_variable(name) != nullptr; }

const Value& variable_value(std::string_view name) {
  if (const Variable* v = find_variable(name)) return v->value;
  desktop::raise(desktop::error::kVariableNotFound,
                 "Variable '" + values::upper(values::alltrim(name)) + "' is not found.");
}

void assign_variable(std::string_view name, Value value) {
  if (Variable* v = find_variable(name)) {
    v->value = std::move(value);
  } else if (!scopes().empty()) {
    // Nothing visible has the name, so this creates it without hiding another variable.
    scopes().back()->declare(name, std::move(value));
  } else {
    declare_public(name).value = std::move(value);
  }
}

Variable& declare_public(std::string_view name, Value value) {
  auto [it, added] = publics().try_emplace(key(name));
  // An existing entry keeps its first spelling too.
  if (added) it->second = {values::alltrim(name), std::move(value)};
  return it->second;
}

void release_public(std::string_view name) { publics().erase(key(name)); }

}  // namespace names
