// Local tables in DBF format, with memo files and index tags (table.h), and the work areas
// in which a run keeps its open tables under aliases.
//
// Workspaces: each keeps a set of work areas of its own, with its own selected area; the
// calls below work in the current workspace. Workspace 1 is there from the start; a window
// that keeps its own tables opens a new one and makes it current while it is active.
//
// Work areas are numbered from 1; one of them is selected (1 at the start). Each holds at
// most one open table, under an alias that no other area holds; aliases compare without
// regard to case. A caller that needs a free area for a while remembers selected(), takes
// select_free(), and selects the remembered area again at the end.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/tables/field.h"
#include "platform/tables/table.h"
#include "platform/tables/tag.h"

namespace tables {

// While on, moves, seeks, searches and copies pass over records marked deleted (as the
// platform's setting does for every table); off at the start.
void set_hide_deleted(bool hidden);
bool hide_deleted();

// A new workspace with no table open and area 1 selected; its number (above 1, never
// given before). It is not made current.
int new_workspace();
// Makes the workspace current. A number that names no open workspace is error 1.
void set_workspace(int workspace);
// The current workspace.
int workspace();
// True iff the workspace is open (1 always is).
bool workspace_open(int workspace);
// Closes every table of the workspace and forgets it; when it was current, workspace 1
// becomes current. Workspace 1 cannot be forgotten: its tables are closed only.
void close_workspace(int workspace);

// The selected work area.
int selected();
// Selects the area (1 or more).
void select(int area);
// Selects the area of the table open under alias; error 13 when there is none.
void select(std::string_view alias);
// Selects the lowest-numbered area that holds no table, and returns its number.
int select_free();

// Opens the table into the selected area under alias (the file's base name in upper case
// when empty), closing the table the area held. An alias that another area holds is error
// 24; the open itself fails as Table::open says.
Table& use(const std::string& path, std::string_view alias = "", const OpenOptions& options = {});
// Puts a table opened by the caller (one just created, for one) into the selected area.
Table& use(std::unique_ptr<Table> table, std::string_view alias = "");

// The table in the selected area, or null.
Table* current();
// The table open under alias, or null.
Table* find(std::string_view alias);
// The table open under alias; error 13 when there is none.
Table& get(std::string_view alias);
// True iff a table is open under alias.
bool used(std::string_view alias);
// The area of the table open under alias; 0 when there is none.
int area_of(std::string_view alias);
// The alias of the table in the area (the selected one for 0); empty when the area is free.
std::string alias(int area = 0);

// Closes the table open under alias, when there is one.
void close(std::string_view alias);
// Closes the table in the area, when there is one.
void close_area(int area);
// Writes what every open table keeps in memory for its files (index tags) and waits until
// the files are on the disk. Buffered changes (Table::set_buffering) stay pending.
void flush_all();

// Closes every open table in every work area of the current workspace and selects area 1.
// Never fails: a table whose index file cannot be written is still closed (its tags are
// built again at its next open, as for a stale index file).
void close_all();

}  // namespace tables
