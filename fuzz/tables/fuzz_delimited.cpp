// Feeds arbitrary bytes to the delimited-text import, against the menu table's fields and
// against fields of every kind. Every outcome must be records or a run-time error naming a
// line; nothing may crash or hang.
#include <cstdint>
#include <string>

#include "platform/desktop/errors.h"
#include "platform/tables/dbf_format.h"
#include "platform/tables/delimited.h"

namespace {

const tables::dbf::Header& menu_header() {
  using namespace tables;
  static const dbf::Header h = dbf::new_header(
      {text_field("qv_user", 20), text_field("qv_gr_name", 50), text_field("qv_gr_mmbr", 50),
       text_field("qv_gr_type", 2), number_field("qv_gr_x", 4), number_field("qv_gr_y", 4), number_field("qv_gr_w", 4),
       number_field("qv_gr_h", 4), logical_field("qv_gr_vis"), logical_field("qv_gr_ico"), logical_field("qv_gr_prmn"),
       text_field("qv_title", 30), number_field("qv_opt_ord", 5)});
  return h;
}

const tables::dbf::Header& every_kind_header() {
  using namespace tables;
  static const dbf::Header h =
      dbf::new_header({text_field("c", 3), number_field("n", 8, 3), Field{"f", FieldType::floating, 6, 2},
                       Field{"i", FieldType::integer, 4, 0}, logical_field("l"), date_field("d"),
                       Field{"t", FieldType::datetime, 8, 0}, memo_field("m")});
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto* header : {&menu_header(), &every_kind_header()}) {
    try {
      const auto records = tables::parse_delimited(text, *header, "fuzz.txt");
      for (const auto& r : records)
        if (r.size() != header->record_length) __builtin_trap();
    } catch (const desktop::RuntimeError& e) {
      if (e.number() != desktop::error::kInvalidData) __builtin_trap();
    }
  }
  return 0;
}
