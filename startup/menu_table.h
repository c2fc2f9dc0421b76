// The menu table: one row per menu option, the rows of every menu group together, rebuilt
// from the menu text files and read by the main menu.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/field.h"
#include "platform/tables/tag.h"

// The 13 fields of the menu table, in table order.
const std::vector<tables::Field>& menu_fields();
// The three tags of its index file: gr_name, gr_mmbr and gr_usrord.
const std::vector<tables::TagDef>& menu_tags();

// The root row of the menu of base name base: user "ALL", group "_MAIN", the base name in
// upper case as its member, type "MN", titled "MENU MANAGER".
tables::Values menu_root_row(const std::string& base);

// The file of a menu group or base name with the extension (".QFM", ".DBM", ...): the name
// without its blanks, then the extension.
std::string menu_file(std::string_view name, std::string_view extension);
// True iff the name, without its blanks, can name a file of the working directory: not
// empty, no directory part.
bool plain_menu_name(std::string_view name);

// How deep sub-menus may nest, the root menu counted as level 1; the loader and the menu
// leave deeper sub-menus without their options and say so once.
inline constexpr int kMaxMenuDepth = 100;
// What they say, in the message language.
std::string menu_too_deep_text(const std::string& language);
