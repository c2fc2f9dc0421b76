/*
 * Keeps the workspaces of the program and the tables open in their numbered work areas. Everything
 * hangs off one static Workspaces object, and calls by area or alias act on its current workspace.
 * An area is in the map only while it holds a table, so a missing entry means a free area. Opening
 * a table fills the selected area after closing what was there, and closing takes the entry out
 * before the table itself is closed.
 */
#include "platform/tables/tables.h"

#include <map>

#include "platform/desktop/errors.h"
#include "platform/values/text.h"

namespace tables {
namespace {

struct Area {
  std::string alias;
  std::unique_ptr<Table> table;
};

// One workspace's work areas.
struct Session {
  std::map<int, Area> areas;
  int selected = 1;
};

struct Workspaces {
  // Workspace 1 exists from the start, which makes the initial value of current valid.
  Workspaces() { open[1]; }
  std::map<int, Session> open;
  int current = 1;
  int last = 1;
  bool hide_deleted = false;
};

Workspaces& workspaces() {
  static Workspaces w;
  return w;
}

// Indexing would create a missing workspace, so current must name an open one; set_workspace() and
// close_workspace() see to that.
Session& session() { return workspaces().open[workspaces().current]; }

// Closes every table of the areas; never fails (see close_all()).
void close_areas(std::map<int, Area>& areas) {
  while (!areas.empty()) {
    // The entry leaves the map before close() can raise, so the loop moves on after a failure.
    std::unique_ptr<Table> table = std::move(areas.begin()->second.table);
    areas.erase(areas.begin());
    try {
      table->close();
    } catch (const desktop::RuntimeError&) {
    }
  }
}

std::string alias_key(std::string_view alias) { return values::upper(values::alltrim(alias)); }

// Stored aliases are already trimmed and upper case, so only the argument needs converting.
std::map<int, Area>::iterator area_named(std::string_view alias) {
  const std::string key = alias_key(alias);
  auto& areas = session().areas;
  for (auto it = areas.begin(); it != areas.end(); ++it)
    if (it->second.alias == key) return it;
  return areas.end();
}

[[noreturn]] void alias_not_found(std::string_view alias) {
  desktop::raise(desktop::error::kAliasNotFound, "Alias \"" + alias_key(alias) + "\" is not found.");
}

void check_alias_free(const std::string& key) {
  const auto it = area_named(key);
  // The selected area may hold the same alias, because use() closes that area before storing the
  // new table.
  if (it != session().areas.end() && it->first != session().selected)
    desktop::raise(desktop::error::kAliasInUse, "Alias name \"" + key + "\" is already in use.");
}

}  // namespace

void set_hide_deleted(bool hidden) { workspaces().hide_deleted = hidden; }
bool hide_deleted() { return workspaces().hide_deleted; }

// Numbers are not reused: after workspaces 2 and 3 are made and 3 is closed, the next is 4.
int new_workspace() {
  Workspaces& w = workspaces();
  w.open[++w.last];
  return w.last;
}

void set_workspace(int workspace) {
  if (!workspace_open(workspace))
    desktop::raise(desktop::error::kFileNotFound, "Data session " + std::to_string(workspace) + " does not exist.");
  workspaces().current = workspace;
}

int workspace() { return workspaces().current; }

bool workspace_open(int workspace) { return workspaces().open.count(workspace) != 0; }

void close_workspace(int workspace) {
  Workspaces& w = workspaces();
  const auto it = w.open.find(workspace);
  if (it == w.open.end()) return;
  close_areas(it->second.areas);
  it->second.selected = 1;
  // Workspace 1 is emptied but stays open, so there is one to return to when the current workspace
  // is closed.
  if (workspace == 1) return;
  w.open.erase(it);
  if (w.current == workspace) w.current = 1;
}

int selected() { return session().selected; }

void select(int area) {
  if (area < 1)
    desktop::raise(desktop::error::kRecordOutOfRange, "Work area " + std::to_string(area) + " does not exist.");
  // Selecting adds no map entry, so the area stays free until use() fills it.
  session().selected = area;
}

void select(std::string_view alias) {
  const auto it = area_named(alias);
  if (it == session().areas.end()) alias_not_found(alias);
  session().selected = it->first;
}

// Relies on the map's ascending order to stop at the first gap: areas 1, 2 and 4 give 3.
int select_free() {
  int area = 1;
  for (const auto& [number, a] : session().areas) {
    if (number != area) break;
    ++area;
  }
  session().selected = area;
  return area;
}

Table& use(const std::string& path, std::string_view alias, const OpenOptions& options) {
  const std::string key = alias.empty() ? values::upper(std::filesystem::path(path).stem().string()) : alias_key(alias);
  // Checked before anything is closed, so an alias clash leaves the selected area's table open.
  check_alias_free(key);
  // Closed before the open, so the same file can be opened again here without conflicting with its
  // former open. If the open then fails, the area is left empty.
  close_area(session().selected);
  return use(Table::open(path, options), key);
}

Table& use(std::unique_ptr<Table> table, std::string_view alias) {
  const std::string key = alias.empty() ? values::upper(table->path().stem().string()) : alias_key(alias);
  check_alias_free(key);
  close_area(session().selected);
  // The entry was erased by close_area() or never existed, so this creates it.
  Area& area = session().areas[session().selected];
  area.alias = key;
  area.table = std::move(table);
  return *area.table;
}

Table* current() {
  const auto it = session().areas.find(session().selected);
  return it == session().areas.end() ? nullptr : it->second.table.get();
}

Table* find(std::string_view alias) {
  const auto it = area_named(alias);
  return it == session().areas.end() ? nullptr : it->second.table.get();
}

Table& get(std::string_view alias) {
  Table* t = find(alias);
  if (!t) alias_not_found(alias);
  return *t;
}

bool used(std::string_view alias) { return find(alias) != nullptr; }

int area_of(std::string_view alias) {
  const auto it = area_named(alias);
  return it == session().areas.end() ? 0 : it->first;
}

// Area 0 stands for the selected one; a free area gives an empty string.
std::string alias(int area) {
  const auto it = session().areas.find(area == 0 ? session().selected : area);
  return it == session().areas.end() ? std::string() : it->second.alias;
}

void close(std::string_view alias) {
  const auto it = area_named(alias);
  if (it != session().areas.end()) close_area(it->first);
}

void close_area(int area) {
  auto& areas = session().areas;
  const auto it = areas.find(area);
  if (it == areas.end()) return;
  // Ownership moves out first: if close() raises, the area is already free and the table is
  // destroyed on the way out.
  std::unique_ptr<Table> table = std::move(it->second.table);
  areas.erase(it);
  table->close();
}

void flush_all() {
  for (auto& [number, area] : session().areas) area.table->flush();
}

// Affects the current workspace only; tables in other workspaces stay open.
void close_all() {
  close_areas(session().areas);
  session().selected = 1;
}

}  // namespace tables
