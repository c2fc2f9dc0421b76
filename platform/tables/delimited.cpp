/*
 * Turns comma-separated text into fixed-width table records. check_delimited_lines walks the text
 * and hands each line to a callback; the one from parse_delimited splits it with split_delimited,
 * then has store put each value at its field's offset in a copy of the blank record. A problem
 * with a value travels back as a string, empty meaning none, and becomes a run-time error in the
 * walk, which knows the file and line number.
 */
#include "platform/tables/delimited.h"

#include <cstdlib>
#include <cstring>

#include "platform/desktop/errors.h"
#include "platform/values/code_page.h"
#include "platform/values/cp1252.h"
#include "platform/values/text.h"
#include "platform/values/values.h"

namespace tables {
namespace {

bool digits(std::string_view s) {
  // An empty text is no number, so a lone "-" fails once number_text has taken its sign off.
  if (s.empty()) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// True iff s is a number: an optional sign, digits, an optional point with digits.
bool number_text(std::string_view s) {
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  const auto point = s.find('.');
  if (point == std::string_view::npos) return digits(s);
  // A second point lands in part and fails there: "1.2.3" splits into "1" and "2.3".
  const auto whole = s.substr(0, point), part = s.substr(point + 1);
  // Either side of the point may be missing but not both: "5." and ".5" pass, "." does not.
  return (whole.empty() || digits(whole)) && (part.empty() || digits(part)) && !(whole.empty() && part.empty());
}

// Why the value does not suit the field, or empty when it does; writes it into record.
std::string store(const dbf::Descriptor& d, const DelimitedValue& v, std::string& record) {
  // Blanks count in a text field; for the other types they are trimmed, so a value of blanks is
  // treated as empty.
  const std::string text = d.field.type == FieldType::text ? v.text : values::alltrim(v.text);
  const auto shown = [&] { return "\"" + values::cp1252_to_utf8(text) + "\""; };
  const auto width = static_cast<std::size_t>(d.field.width);
  switch (d.field.type) {
    case FieldType::text: {
      // The file's texts are Windows-1252; the table's may be in another code page.
      if (d.code_page != values::CodePage::windows_1252) {
        // UTF-8 is the bridge between the two code pages; no result means that the table's page
        // lacks a character.
        const auto in_table = values::utf8_to_code_page(values::cp1252_to_utf8(text), d.code_page);
        if (!in_table)
          return shown() + " has a character that code page " + std::to_string(values::code_page_number(d.code_page)) +
                 " of the table lacks";
        // Padding gives memcpy its full width of bytes to read; a longer text is cut because just
        // width bytes are copied.
        const std::string bytes = values::pad_right(*in_table, width);
        std::memcpy(&record[d.offset], bytes.data(), width);
        return {};
      }
      const std::string bytes = values::pad_right(text, width);
      std::memcpy(&record[d.offset], bytes.data(), width);
      return {};
    }
    case FieldType::number:
    case FieldType::floating:
    case FieldType::integer: {
      // An empty value leaves the field's bytes as the blank record has them; the cases below do
      // the same.
      if (text.empty()) return {};
      // An integer field refuses any point, even in "12.", which a number field accepts.
      if (!number_text(text) || (d.field.type == FieldType::integer && text.find('.') != std::string::npos))
        return shown() + " is not a number";
      double number = 0;
      values::plain_text_number(text, number);
      // The error from encode is turned into a reason here, so that the walk can report it with
      // the file and line.
      try {
        dbf::encode(d, number, record);
      } catch (const desktop::RuntimeError&) {
        return shown() + " does not fit";
      }
      return {};
    }
    case FieldType::logical: {
      if (text.empty()) return {};
      const std::string u = values::upper(text);
      if (u != "T" && u != "F" && u != "Y" && u != "N" && u != ".T." && u != ".F.") return shown() + " is not T or F";
      // The test above leaves N, F and .F. as the other possibilities, which all store F.
      record[d.offset] = u == "T" || u == "Y" || u == ".T." ? 'T' : 'F';
      return {};
    }
    case FieldType::date: {
      if (text.empty()) return {};
      // Checking for eight digits first keeps std::stoi from throwing, which the catch below would
      // not handle. "20240315" is passed on as 2024, 3, 15; encode then judges whether that day
      // exists.
      if (text.size() != 8 || !digits(text)) return shown() + " is not a date (yyyymmdd)";
      try {
        dbf::encode(
            d, values::Date{std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)), std::stoi(text.substr(6, 2))},
            record);
      } catch (const desktop::RuntimeError&) {
        return shown() + " is not a date";
      }
      return {};
    }
    case FieldType::datetime: {
      if (text.empty()) return {};
      if (text.size() != 14 || !digits(text)) return shown() + " is not a date-time (yyyymmddhhmmss)";
      // Takes len digits starting at position at: in "20240315093000", n(8, 2) is 9 and n(10, 2)
      // is 30.
      const auto n = [&](std::size_t at, std::size_t len) { return std::stoi(text.substr(at, len)); };
      try {
        dbf::encode(d, values::DateTime{{n(0, 4), n(4, 2), n(6, 2)}, n(8, 2), n(10, 2), n(12, 2)}, record);
      } catch (const desktop::RuntimeError&) {
        return shown() + " is not a date-time";
      }
      return {};
    }
    case FieldType::memo: return {};
  }
  return {};
}

}  // namespace

bool split_delimited(std::string_view line, std::vector<DelimitedValue>& out, std::string& why) {
  out.clear();
  std::size_t at = 0;
  for (;;) {
    while (at < line.size() && line[at] == ' ') ++at;
    DelimitedValue v;
    if (at < line.size() && line[at] == '"') {
      v.quoted = true;
      std::size_t close = at + 1;
      // Tries each quote in turn until one is followed, after blanks, by a comma or the line's
      // end. In "5" pipe",7 the quote after 5 is passed over because p follows it, and the text
      // becomes 5" pipe.
      for (;; ++close) {
        close = line.find('"', close);
        if (close == std::string_view::npos) return why = "the quoted text has no closing quote", false;
        std::size_t after = close + 1;
        while (after < line.size() && line[after] == ' ') ++after;
        if (after == line.size() || line[after] == ',') break;
      }
      v.text.assign(line.substr(at + 1, close - at - 1));
      at = close + 1;
      while (at < line.size() && line[at] == ' ') ++at;
    } else {
      // Without an opening quote the value runs to the next comma, and quotes inside it are
      // ordinary characters.
      const std::size_t comma = std::min(line.find(',', at), line.size());
      v.text = values::rtrim(line.substr(at, comma - at));
      at = comma;
    }
    out.push_back(std::move(v));
    // The end is tested before the comma is skipped, so a trailing comma yields one more, empty
    // value: "a," gives "a" and "".
    if (at >= line.size()) return true;
    ++at;  // the comma
  }
}

void check_delimited_lines(std::string_view text, const std::string& file,
                           const std::function<std::string(std::string_view line)>& check) {
  if (const auto end = text.find(dbf::kEndOfFile); end != std::string_view::npos) text = text.substr(0, end);
  std::size_t line_number = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t eol = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, eol - at);
    // After a last line without a line feed this goes one past the text's size, which ends the
    // loop.
    at = eol + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Comes after the count, so that reported line numbers match those an editor shows.
    if (values::blank(line)) continue;
    if (const std::string what = check(line); !what.empty())
      desktop::raise(desktop::error::kInvalidData,
                     "File \"" + file + "\", line " + std::to_string(line_number) + ": " + what + ".");
  }
}

std::vector<std::string> parse_delimited(std::string_view text, const dbf::Header& header, const std::string& file) {
  const std::string blank = dbf::blank_record(header);
  std::vector<std::string> records;
  std::vector<DelimitedValue> fields;
  std::string why;
  check_delimited_lines(text, file, [&](std::string_view line) -> std::string {
    if (!split_delimited(line, fields, why)) return why;
    std::string record = blank;
    std::size_t next = 0;
    for (const auto& d : header.fields) {
      // Hidden and memo fields use up no value, which is why next counts separately from the
      // fields.
      if (d.hidden || d.field.type == FieldType::memo) continue;
      if (next == fields.size()) break;
      const std::string problem = store(d, fields[next++], record);
      if (!problem.empty()) return problem + " for field \"" + d.field.name + "\"";
    }
    // Reached after the line's values have all been stored; a bad line makes the walk raise, and
    // the records gathered so far are dropped with it.
    records.push_back(std::move(record));
    return {};
  });
  return records;
}

}  // namespace tables
