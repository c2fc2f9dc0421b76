/*
 * Builds the table by which a cell's style index leads to its font and to whether its number is a
 * date. read_cell_styles gathers the custom number formats and the fonts first, because the
 * cellXfs entries merely point at them, and then joins them in file order. is_date_format judges
 * built-in formats by id and custom ones by their code.
 */
#include "platform/office/xlsx_styles.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/office/xlsx_xml.h"

namespace office::xlsx {

bool is_date_format(int id, const std::string& code) {
  // Ids below 164 are built in, so their code is not looked at.
  if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
  if (id < 164) return false;
  bool quoted = false;
  int bracket = 0;
  // A date letter counts only outside quotes, escapes and brackets: "yyyy-mm-dd" is a date at its
  // first y, while "[Red]0.00" is not, as its d is in brackets.
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"')
      quoted = !quoted;
    else if (quoted)
      continue;
    else if (c == '\\')
      ++i;
    else if (c == '[')
      ++bracket;
    else if (c == ']')
      bracket = bracket > 0 ? bracket - 1 : 0;
    else if (bracket == 0) {
      if (code.compare(i, 7, "General") == 0)
        i += 6;
      else if (std::strchr("dmyhsDMYHS", c))
        return true;
    }
  }
  return false;
}

namespace {

CellFormat read_font(const pugi::xml_node& font) {
  CellFormat f;
  // An element without val means bold; val "0" turns it off.
  if (auto b = child(font, "b")) {
    const std::string v = attribute(b, "val").as_string("1");
    f.bold = v == "1" || v == "true";
  }
  f.font = attribute(child(font, "name"), "val").as_string();
  f.size = attribute(child(font, "sz"), "val").as_double(0);
  const std::string rgb = attribute(child(font, "color"), "rgb").as_string();
  if (rgb.size() == 8 || rgb.size() == 6) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(rgb.c_str(), &end, 16);
    // Eight digits start with alpha, which the mask drops: FF112233 becomes 0x112233.
    if (end && *end == '\0') f.colour = static_cast<std::uint32_t>(v & 0xFFFFFFu);
  }
  return f;
}

}  // namespace

std::vector<CellStyle> read_cell_styles(const pugi::xml_document& styles) {
  const auto sheet = styles.document_element();
  std::map<int, std::string> codes;
  for (auto n : children(child(sheet, "numFmts"), "numFmt"))
    codes[attribute(n, "numFmtId").as_int(-1)] = attribute(n, "formatCode").as_string();
  std::vector<CellFormat> fonts;
  for (auto f : children(child(sheet, "fonts"), "font")) fonts.push_back(read_font(f));
  std::vector<CellStyle> out;
  for (auto xf : children(child(sheet, "cellXfs"), "xf")) {
    CellStyle s;
    const int font = attribute(xf, "fontId").as_int(0);
    if (font >= 0 && static_cast<std::size_t>(font) < fonts.size()) s.format = fonts[static_cast<std::size_t>(font)];
    s.num_fmt = attribute(xf, "numFmtId").as_int(0);
    s.date = is_date_format(s.num_fmt, codes[s.num_fmt]);
    // Each xf takes a place, even with a bad font index, since cells refer to styles by position.
    out.push_back(s);
  }
  return out;
}

}  // namespace office::xlsx
