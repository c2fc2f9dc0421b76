// Menu text lines and a reader of the menu table, for the tests of the menu.
#pragma once

#include <string>
#include <vector>

#include "platform/tables/table.h"
#include "platform/values/text.h"

namespace menu_testing {

// One line of a menu text file, with the position, size and flags of an ordinary option.
inline std::string menu_line(const std::string& user, const std::string& group, const std::string& member,
                             const std::string& type, const std::string& title, int order) {
  return "\"" + user + "\",\"" + group + "\",\"" + member + "\",\"" + type + "\",1,1,20,1,T,F,F,\"" + title + "\"," +
         std::to_string(order) + "\r\n";
}
inline std::string option(const std::string& group, const std::string& member, const std::string& title, int order,
                          const std::string& user = "ALL") {
  return menu_line(user, group, member, "  ", title, order);
}
inline std::string sub_menu(const std::string& group, const std::string& member, const std::string& title, int order,
                            const std::string& user = "ALL") {
  return menu_line(user, group, member, "MN", title, order);
}

struct MenuRow {
  std::string user, group, member, type, title;
  double x = 0, y = 0, w = 0, h = 0;
  std::string summary() const { return user + "|" + group + "|" + member + "|" + type + "|" + title; }
};

// The live rows of base.DBM in record order, their texts trimmed.
inline std::vector<MenuRow> read_menu_table(const std::string& base) {
  std::vector<MenuRow> rows;
  auto table = tables::Table::open(base + ".DBM");
  for (table->go_top(); !table->eof(); table->skip(1)) {
    if (table->deleted()) continue;
    const auto text = [&](const char* field) { return values::alltrim(table->text(field)); };
    rows.push_back({text("qv_user"), text("qv_gr_name"), text("qv_gr_mmbr"), text("qv_gr_type"), text("qv_title"),
                    table->number("qv_gr_x"), table->number("qv_gr_y"), table->number("qv_gr_w"),
                    table->number("qv_gr_h")});
  }
  table->close();
  return rows;
}

}  // namespace menu_testing
