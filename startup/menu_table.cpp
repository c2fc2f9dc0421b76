/*
 * Describes the menu table in code: its fields, its index tags, its root row, and the file names
 * that belong to a menu. The check of the menu text files counts values against menu_fields, so a
 * field added there also changes what a well-formed text line is. Nothing here opens a file or a
 * table.
 */
#include "startup/menu_table.h"

#include "platform/values/text.h"
#include "startup/ground/localized.h"

using tables::logical_field;
using tables::number_field;
using tables::text_field;

// The list is built on the first call and the same object is returned after that, so callers may
// keep the reference.
const std::vector<tables::Field>& menu_fields() {
  static const std::vector<tables::Field> fields = {
      text_field("qv_user", 20),    text_field("qv_gr_name", 50), text_field("qv_gr_mmbr", 50),
      text_field("qv_gr_type", 2),  number_field("qv_gr_x", 4),   number_field("qv_gr_y", 4),
      number_field("qv_gr_w", 4),   number_field("qv_gr_h", 4),   logical_field("qv_gr_vis"),
      logical_field("qv_gr_ico"),   logical_field("qv_gr_prmn"),  text_field("qv_title", 30),
      number_field("qv_opt_ord", 5)};
  return fields;
}

const std::vector<tables::TagDef>& menu_tags() {
  // The lengths repeat the widths in menu_fields and must change with them: the key of gr_name is
  // 50 + 2 + 50 = 102 characters.
  static const std::vector<tables::TagDef> tags = {
      {"gr_name", {{"qv_gr_name", 50}, {"qv_gr_type", 2}, {"qv_gr_mmbr", 50}}},
      {"gr_mmbr", {{"qv_gr_mmbr", 50}}},
      {"gr_usrord", {{"qv_gr_name", 50}, {"qv_opt_ord", 5}}}};
  return tags;
}

tables::Values menu_root_row(const std::string& base) {
  return {{"qv_user", std::string("ALL")},
          {"qv_gr_name", std::string("_MAIN")},
          {"qv_gr_mmbr", values::upper(values::alltrim(base))},
          {"qv_gr_type", std::string("MN")},
          {"qv_gr_x", 2.0},
          {"qv_gr_y", 2.0},
          {"qv_gr_w", 80.0},
          {"qv_gr_h", 10.0},
          {"qv_gr_vis", true},
          {"qv_gr_ico", false},
          {"qv_gr_prmn", true},
          {"qv_title", std::string("MENU MANAGER")},
          {"qv_opt_ord", 0.0}};
}

std::string menu_file(std::string_view name, std::string_view extension) {
  return values::alltrim(name) + std::string(extension);
}

bool plain_menu_name(std::string_view name) {
  // Trimming comes first, so a name of blanks counts as empty; "SALES" passes, "../SALES" does
  // not.
  const std::string trimmed = values::alltrim(name);
  return !trimmed.empty() && trimmed != "." && trimmed != ".." && trimmed.find_first_of("/\\") == std::string::npos &&
         trimmed.find('\0') == std::string::npos;
}

std::string menu_too_deep_text(const std::string& language) {
  // The number 100 is written out in each text, so these change together with kMaxMenuDepth.
  return in_language({"El menú anida submenús a más de 100 niveles; los más profundos quedan sin opciones.",
                      "O menu aninha submenus a mais de 100 níveis; os mais profundos ficam sem opções.",
                      "Il menu annida sottomenu oltre 100 livelli; i più profondi restano senza opzioni.",
                      "The menu nests sub-menus more than 100 levels deep; the deeper ones are left without options."},
                     language);
}
