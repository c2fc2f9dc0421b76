/*
 * Translates between the bytes of a table file and the Header, Descriptor and Value types; it
 * opens no file itself. parse_header checks the bytes of an existing table and new_header builds
 * them for a new one, and both give each Descriptor the offset and width by which decode, encode
 * and the memo block functions find their bytes. These rely on a record of record_length bytes,
 * such as blank_record makes. A memo field holds just a block number here, so it goes through
 * memo_block and set_memo_block. Changes to the count, counter or flags reach raw only through
 * refresh_raw.
 */
#include "platform/tables/dbf_format.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <set>

#include "platform/desktop/errors.h"
#include "platform/values/cp1252.h"
#include "platform/values/text.h"

namespace tables::dbf {
namespace {

constexpr std::size_t kDescriptorSize = 32;
constexpr std::size_t kBacklinkSize = 263;

// The casts to unsigned char keep a byte of 0x80 or more from being sign-extended over the higher
// bits. Bytes 34 12 00 00 give 0x1234. Four bytes must exist from at onwards.
std::uint32_t u32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t u16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

void put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void put16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

[[noreturn]] void corrupt(const std::string& name, const std::string& why) {
  desktop::raise(desktop::error::kInvalidData, "File \"" + name + "\" is not a valid table: " + why + ".");
}

[[noreturn]] void bad_field(const std::string& field, const std::string& why) {
  desktop::raise(desktop::error::kDataTypeMismatch, "Field \"" + field + "\": " + why + ".");
}

// Looser than valid_new_name, because it judges names already in a file: "2ND-NAME" passes here
// but cannot be given to a new table.
bool printable_name(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
  return true;
}

bool valid_new_name(std::string_view name) {
  // Ten characters leave at least one NUL in the 11-byte name slot of the descriptor.
  if (name.empty() || name.size() > 10) return false;
  const auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!alpha(name[0])) return false;
  for (const char c : name)
    if (!alpha(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  return true;
}

// The width a type must have, or 0 when the width is the field's own.
int fixed_width(FieldType type, bool wide) {
  switch (type) {
    case FieldType::logical: return 1;
    case FieldType::date: return 8;
    // The width depends on the whole table: one integer or date-time field makes its memo pointers
    // binary.
    case FieldType::memo: return wide ? 4 : 10;
    case FieldType::integer: return 4;
    case FieldType::datetime: return 8;
    default: return 0;
  }
}

bool known_type(char t) { return std::string_view("CNFILDTM").find(t) != std::string_view::npos; }

// Checks a field as a file describes it; why says what is wrong.
bool valid_field(const Field& f, std::string& why) {
  switch (f.type) {
    case FieldType::text:
      // The comma expression sets why and returns false in one statement; the cases below do the
      // same.
      if (f.width < 1) return why = "a text field of width 0", false;
      return true;
    case FieldType::number:
    case FieldType::floating:
      if (f.width < 1 || f.width > 32) return why = "a number field of width " + std::to_string(f.width), false;
      // Width 5 passes with up to 4 decimals here, while new_header stops at 3.
      if (f.decimals >= f.width && f.decimals > 0) return why = "more decimals than width", false;
      return true;
    case FieldType::logical: return f.width == 1 || (why = "a logical field not 1 wide", false);
    case FieldType::date: return f.width == 8 || (why = "a date field not 8 wide", false);
    case FieldType::memo:
      return f.width == 10 || f.width == 4 || (why = "a memo field of width " + std::to_string(f.width), false);
    case FieldType::integer: return f.width == 4 || (why = "an integer field not 4 wide", false);
    case FieldType::datetime: return f.width == 8 || (why = "a date-time field not 8 wide", false);
  }
  return false;
}

bool is_number(FieldType t) { return t == FieldType::number || t == FieldType::floating; }

// Gives 0 for anything that is not wholly a number: blanks, asterisks or "12,5". from_chars
// ignores the locale but takes no leading plus, so that is removed first; it does accept "inf" and
// "nan", which the isfinite test turns into 0.
double parse_number(std::string_view text) {
  const std::string t = values::alltrim(text);
  std::string_view s = t;
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return 0;
  return v;
}

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // month must be 1 to 12, as it indexes the array; valid_date tests it before calling.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool valid_date(const values::Date& d) {
  return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= days_in_month(d.year, d.month);
}

// The digit test comes first, so stoi cannot throw. Blanks, the form of a date never set, fail it
// and give an empty date; "20230229" passes it but fails valid_date, with the same result.
values::Date parse_date(std::string_view b) {
  values::Date d;
  for (const char c : b)
    if (c < '0' || c > '9') return {};
  d.year = std::stoi(std::string(b.substr(0, 4)));
  d.month = std::stoi(std::string(b.substr(4, 2)));
  d.day = std::stoi(std::string(b.substr(6, 2)));
  return valid_date(d) ? d : values::Date{};
}

std::string date_digits(const values::Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year % 10000, d.month % 100, d.day % 100);
  return buf;
}

[[noreturn]] void mismatch(const Descriptor& d, const char* kind) {
  desktop::raise(desktop::error::kDataTypeMismatch,
                 "Data type mismatch: field \"" + d.field.name + "\" takes " + kind + ".");
}

}  // namespace

// Goes by the field types and not by the version byte, because parse_header accepts any version.
bool Header::has_memo() const {
  for (const auto& d : fields)
    if (d.field.type == FieldType::memo) return true;
  return false;
}

// The 0 for too few bytes cannot be mistaken for a real length, since parse_header demands at
// least 33.
std::size_t header_length(std::string_view first_bytes) { return first_bytes.size() < 32 ? 0 : u16(first_bytes, 8); }

Header parse_header(std::string_view bytes, std::uint64_t file_size, const std::string& name) {
  if (bytes.size() < 32 || file_size < 32) corrupt(name, "its header is cut short");
  Header h;
  h.version = static_cast<std::uint8_t>(bytes[0]);
  h.record_count = u32(bytes, 4);
  h.header_length = u16(bytes, 8);
  h.record_length = u16(bytes, 10);
  h.change_counter = u32(bytes, 16);
  h.flags = static_cast<std::uint8_t>(bytes[28]);
  switch (static_cast<std::uint8_t>(bytes[29])) {
    case 0x00:
    case kCodePage1252: h.code_page = values::CodePage::windows_1252; break;
    case 0x01: h.code_page = values::CodePage::dos_437; break;
    case 0x02: h.code_page = values::CodePage::dos_850; break;
    default: {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(bytes[29]));
      corrupt(name, std::string("its code-page byte is ") + byte +
                        ", a code page this program does not read (it reads Windows-1252, DOS 437 and DOS 850)");
    }
  }
  // 32 fixed bytes and the 0x0D that ends the descriptors are the least a header can have.
  if (h.header_length < 33) corrupt(name, "its header length is too small");
  // Held to the bytes at hand as well as to the file size, because the loop below indexes bytes up
  // to header_length.
  if (h.header_length > file_size || h.header_length > bytes.size()) corrupt(name, "its header is cut short");
  h.raw = std::string(bytes.substr(0, h.header_length));

  std::size_t at = 32;
  // Offset 0 is the deletion mark, so the first field begins at 1.
  std::size_t offset = 1;
  std::set<std::string> seen;
  for (;;) {
    // The position is tested before its byte is read. The list ends at 0x0D and not at
    // header_length, so the back-link bytes of the 0x30 layout are not taken for fields.
    if (at >= h.header_length) corrupt(name, "its field descriptors do not fit its header");
    if (bytes[at] == 0x0D) break;
    if (at + kDescriptorSize > h.header_length) corrupt(name, "its field descriptors do not fit its header");
    const std::string_view desc = bytes.substr(at, kDescriptorSize);
    // The name ends at its first NUL, and whatever follows in the slot is ignored. When all 11
    // bytes are used, find gives npos and min brings that down to 11.
    const std::string_view raw_name = desc.substr(0, std::min<std::size_t>(11, desc.substr(0, 11).find('\0')));
    const char type = desc[11];
    Descriptor d;
    d.field.name = values::upper(raw_name);
    d.field.width = static_cast<unsigned char>(desc[16]);
    d.field.decimals = static_cast<unsigned char>(desc[17]);
    d.hidden = type == '0' || (static_cast<unsigned char>(desc[18]) & 0x01) != 0;
    if (!printable_name(raw_name)) corrupt(name, "a field has no valid name");
    if (type == '0') {
      d.field.type = FieldType::text;  // null flags of other programs: kept as they are
      if (d.field.width < 1) corrupt(name, "field \"" + d.field.name + "\" has width 0");
    } else {
      if (!known_type(type))
        corrupt(name, std::string("field \"") + d.field.name + "\" has the type '" +
                          (static_cast<unsigned char>(type) >= 0x20 && static_cast<unsigned char>(type) < 0x7F
                               ? std::string(1, type)
                               : std::to_string(static_cast<unsigned char>(type))) +
                          "', which this program does not read");
      d.field.type = static_cast<FieldType>(type);
      if (d.field.type == FieldType::text) {
        // Width byte 0x2C with decimals byte 0x01 makes 44 + 256 = 300. The decimals are then
        // cleared, as they were part of the width.
        d.field.width |= d.field.decimals << 8;
        d.field.decimals = 0;
      }
      std::string why;
      if (!valid_field(d.field, why)) corrupt(name, "field \"" + d.field.name + "\" is " + why);
      d.hidden = false;
    }
    // The names were put in upper case above, so "Name" and "NAME" clash.
    if (!seen.insert(d.field.name).second) corrupt(name, "two fields are named \"" + d.field.name + "\"");
    // Offsets are summed from the widths and the offset stored in the descriptor is not consulted:
    // widths 10 and 8 give offsets 1 and 11 and a record length of 19, which must equal the
    // header's.
    d.offset = offset;
    d.code_page = h.code_page;
    offset += static_cast<std::size_t>(d.field.width);
    h.fields.push_back(std::move(d));
    at += kDescriptorSize;
  }
  bool any_visible = false;
  for (const auto& d : h.fields) any_visible = any_visible || !d.hidden;
  if (!any_visible) corrupt(name, "it has no fields");
  if (offset != h.record_length) corrupt(name, "its record length does not match its fields");
  // Computed in 64 bits, since count times length can pass 32. A file longer than needed is
  // accepted, which leaves room for the end-of-file mark.
  const std::uint64_t needed = h.header_length + static_cast<std::uint64_t>(h.record_count) * h.record_length;
  if (needed > file_size) corrupt(name, "it holds fewer records than its header says");
  return h;
}

Header new_header(const std::vector<Field>& fields) {
  if (fields.empty()) desktop::raise(desktop::error::kDataTypeMismatch, "A table needs at least one field.");
  if (fields.size() > 255) desktop::raise(desktop::error::kDataTypeMismatch, "A table holds at most 255 fields.");
  // The whole list is scanned before any field is laid out, because an integer field at the end
  // still changes the width of a memo field before it.
  bool wide = false, memo = false;
  for (const auto& f : fields) {
    wide = wide || f.type == FieldType::integer || f.type == FieldType::datetime;
    memo = memo || f.type == FieldType::memo;
  }
  Header h;
  h.version = wide ? kVersionWide : memo ? kVersionMemo : kVersionPlain;
  std::set<std::string> seen;
  std::size_t offset = 1;
  for (const auto& given : fields) {
    Descriptor d;
    d.field = given;
    d.field.name = values::upper(given.name);
    if (!valid_new_name(given.name)) bad_field(given.name, "not a valid field name");
    if (!seen.insert(d.field.name).second) bad_field(given.name, "named twice");
    // A width given by the caller for such a type is replaced, not refused.
    if (const int w = fixed_width(given.type, wide); w != 0) {
      d.field.width = w;
      d.field.decimals = 0;
    }
    if (given.type == FieldType::text && (given.width < 1 || given.width > 254))
      bad_field(given.name, "a text field is 1 to 254 wide");
    if (is_number(given.type)) {
      if (given.width < 1 || given.width > 20) bad_field(given.name, "a number field is 1 to 20 wide");
      // The point and one digit before it need two places: width 5 takes 3 decimals, as in
      // "1.234", and 4 are refused.
      if (given.decimals < 0 || (given.decimals > 0 && given.decimals > given.width - 2))
        bad_field(given.name, "too many decimals for its width");
    }
    if (!known_type(static_cast<char>(given.type))) bad_field(given.name, "unknown field type");
    d.offset = offset;
    offset += static_cast<std::size_t>(d.field.width);
    h.fields.push_back(std::move(d));
  }
  if (offset > 65500) desktop::raise(desktop::error::kDataTypeMismatch, "The fields are too wide for one record.");
  h.record_length = static_cast<std::uint16_t>(offset);
  // The largest case, 32 + 32 * 255 + 1 + 263 = 8456, fits 16 bits; offset was held to 65500 for
  // the same reason.
  h.header_length = static_cast<std::uint16_t>(32 + kDescriptorSize * fields.size() + 1 + (wide ? kBacklinkSize : 0));
  // The zero fill supplies the NUL padding after each name, the unused bytes and the back-link, so
  // the code below writes just the rest.
  h.raw.assign(h.header_length, '\0');
  h.raw[0] = static_cast<char>(h.version);
  put16(h.raw, 8, h.header_length);
  put16(h.raw, 10, h.record_length);
  h.raw[29] = static_cast<char>(kCodePage1252);
  std::size_t at = 32;
  for (const auto& d : h.fields) {
    std::memcpy(&h.raw[at], d.field.name.data(), d.field.name.size());
    h.raw[at + 11] = static_cast<char>(d.field.type);
    put32(h.raw, at + 12, static_cast<std::uint32_t>(d.offset));
    h.raw[at + 16] = static_cast<char>(d.field.width & 0xFF);
    h.raw[at + 17] = static_cast<char>(d.field.decimals);
    at += kDescriptorSize;
  }
  h.raw[at] = 0x0D;
  refresh_raw(h);
  return h;
}

// Overwrites only the version, date, count, counter and flags. The code page, the descriptors and
// bytes that other programs put in the header stay as they were read. raw must already hold its 32
// fixed bytes.
void refresh_raw(Header& h) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  h.raw[0] = static_cast<char>(h.version);
  // tm_year counts from 1900, so 2024 is stored as 124; tm_mon counts from 0, hence the 1 added to
  // it.
  h.raw[1] = static_cast<char>(tm.tm_year % 256);
  h.raw[2] = static_cast<char>(tm.tm_mon + 1);
  h.raw[3] = static_cast<char>(tm.tm_mday);
  put32(h.raw, 4, h.record_count);
  put32(h.raw, 16, h.change_counter);
  h.raw[28] = static_cast<char>(h.flags);
}

std::string blank_record(const Header& h) {
  std::string r(h.record_length, ' ');
  for (const auto& d : h.fields) {
    // Blanks in a binary field would read as the number 0x20202020, so these start as zero bytes.
    // A memo pointer of 10 digits stays blank, which memo_block reads as no memo.
    const bool zeros = d.hidden || d.field.type == FieldType::integer || d.field.type == FieldType::datetime ||
                       (d.field.type == FieldType::memo && d.field.width == 4);
    if (zeros) std::memset(&r[d.offset], 0, static_cast<std::size_t>(d.field.width));
    if (d.field.type == FieldType::logical) r[d.offset] = 'F';
  }
  return r;
}

Value decode(const Descriptor& d, std::string_view record) {
  const std::string_view b = record.substr(d.offset, static_cast<std::size_t>(d.field.width));
  switch (d.field.type) {
    case FieldType::text: {
      std::string text(b);
      // NUL bytes become blanks, so the text keeps its full width; trailing blanks are not trimmed
      // here.
      for (char& c : text)
        if (c == '\0') c = ' ';
      return values::code_page_to_utf8(text, d.code_page);
    }
    case FieldType::number:
    case FieldType::floating: return parse_number(b);
    // The step through int32_t restores the sign: FF FF FF FF is -1 and not 4294967295.
    case FieldType::integer: return static_cast<double>(static_cast<std::int32_t>(u32(b, 0)));
    case FieldType::logical: return b[0] == 'T' || b[0] == 't' || b[0] == 'Y' || b[0] == 'y';
    case FieldType::date: return parse_date(b);
    case FieldType::datetime: {
      const std::int64_t day = static_cast<std::int32_t>(u32(b, 0));
      const std::uint32_t ms = u32(b, 4);
      // Day 0 is how an empty value is stored, and a day has 86400000 milliseconds; anything
      // outside these ranges reads as empty.
      if (day <= 0 || ms >= 86400000u) return values::DateTime{};
      values::DateTime t;
      t.date = from_julian_day(day);
      if (!valid_date(t.date)) return values::DateTime{};
      // Rounds to the nearest second, so 43199999 ms reads as 12:00:00. The cap keeps 86399999 ms
      // at 23:59:59, where rounding would give an hour of 24.
      const std::uint32_t s = std::min<std::uint32_t>((ms + 500) / 1000, 86399);
      t.hour = static_cast<int>(s / 3600);
      t.minute = static_cast<int>(s / 60 % 60);
      t.second = static_cast<int>(s % 60);
      return t;
    }
    case FieldType::memo: break;
  }
  return std::string();
}

std::string text_bytes(const Descriptor& d, std::string_view text) {
  if (auto bytes = values::utf8_to_code_page(text, d.code_page)) return *std::move(bytes);
  desktop::raise(desktop::error::kDataTypeMismatch,
                 "Field \"" + d.field.name + "\" cannot hold the text: it has a character that code page " +
                     std::to_string(values::code_page_number(d.code_page)) + " of its table lacks.");
}

// Each case finishes its checks before it writes, so a refused value leaves the record unchanged.
// The value must hold exactly the kind the field takes; nothing is converted.
void encode(const Descriptor& d, const Value& value, std::string& record) {
  char* out = &record[d.offset];
  const auto width = static_cast<std::size_t>(d.field.width);
  switch (d.field.type) {
    case FieldType::text: {
      const auto* s = std::get_if<std::string>(&value);
      if (!s) mismatch(d, "a text");
      // Padding follows the conversion because the width counts code-page bytes: an accented
      // letter of two bytes in UTF-8 may take one here. Only width bytes are copied, so a longer
      // text loses its end.
      const std::string bytes = values::pad_right(text_bytes(d, *s), width);
      std::memcpy(out, bytes.data(), width);
      return;
    }
    case FieldType::number:
    case FieldType::floating: {
      const auto* n = std::get_if<double>(&value);
      if (!n) mismatch(d, "a number");
      // Negative zero equals 0, so it is replaced by plain zero and cannot be written with a minus
      // sign.
      const double v = *n == 0 ? 0.0 : *n;
      const std::string text = values::number_to_plain_text(v, d.field.width, d.field.decimals);
      // An asterisk or another length means the number does not fit. The length has to be right
      // before the copy, which takes exactly width bytes.
      if (text.size() != width || text.find('*') != std::string::npos)
        desktop::raise(desktop::error::kNumericOverflow,
                       "Numeric overflow: " + values::alltrim(values::number_to_plain_text(v, 30, d.field.decimals)) +
                           " does not fit field \"" + d.field.name + "\".");
      std::memcpy(out, text.data(), width);
      return;
    }
    case FieldType::integer: {
      const auto* n = std::get_if<double>(&value);
      if (!n) mismatch(d, "a number");
      const double r = std::round(*n);
      // Written as a negated range so that NaN, for which each comparison is false, is refused
      // too. The test must precede the cast, which is undefined outside the range. Halves were
      // rounded away from zero: 2.5 gives 3.
      if (!(r >= -2147483648.0 && r <= 2147483647.0))
        desktop::raise(desktop::error::kNumericOverflow,
                       "Numeric overflow: the value does not fit field \"" + d.field.name + "\".");
      std::string b(4, '\0');
      put32(b, 0, static_cast<std::uint32_t>(static_cast<std::int32_t>(r)));
      std::memcpy(out, b.data(), 4);
      return;
    }
    case FieldType::logical: {
      const auto* l = std::get_if<bool>(&value);
      if (!l) mismatch(d, "a logical");
      *out = *l ? 'T' : 'F';
      return;
    }
    case FieldType::date: {
      const auto* dt = std::get_if<values::Date>(&value);
      if (!dt) mismatch(d, "a date");
      if (!dt->empty() && !valid_date(*dt)) mismatch(d, "a valid date");
      const std::string b = dt->empty() ? std::string(8, ' ') : date_digits(*dt);
      std::memcpy(out, b.data(), 8);
      return;
    }
    case FieldType::datetime: {
      const auto* t = std::get_if<values::DateTime>(&value);
      if (!t) mismatch(d, "a date-time");
      std::string b(8, '\0');
      // An empty value leaves eight zero bytes, which decode reads back as empty.
      if (!t->empty()) {
        if (!valid_date(t->date) || t->hour < 0 || t->hour > 23 || t->minute < 0 || t->minute > 59 || t->second < 0 ||
            t->second > 59)
          mismatch(d, "a valid date-time");
        put32(b, 0, static_cast<std::uint32_t>(julian_day(t->date)));
        // 13:30:15 becomes 48615 seconds and is stored as 48615000.
        put32(b, 4, static_cast<std::uint32_t>(((t->hour * 60 + t->minute) * 60 + t->second) * 1000));
      }
      std::memcpy(out, b.data(), 8);
      return;
    }
    case FieldType::memo: mismatch(d, "its text through the memo file");
  }
}

std::uint32_t memo_block(const Descriptor& d, std::string_view record, const std::string& table) {
  const std::string_view b = record.substr(d.offset, static_cast<std::size_t>(d.field.width));
  if (d.field.width == 4) return u32(b, 0);
  const std::string t = values::alltrim(std::string(b));
  // A pointer of ten zero bytes counts as no memo, like one of blanks.
  if (t.empty() || t.find_first_not_of('\0') == std::string::npos) return 0;
  std::uint32_t block = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), block);
  // The whole text must be digits that fit 32 bits, so "12A" and 9999999999 are both refused.
  if (ec != std::errc() || end != t.data() + t.size())
    corrupt(table, "field \"" + d.field.name + "\" holds no memo pointer");
  return block;
}

void set_memo_block(const Descriptor& d, std::uint32_t block, std::string& record) {
  if (d.field.width == 4) {
    std::string b(4, '\0');
    put32(b, 0, block);
    std::memcpy(&record[d.offset], b.data(), 4);
    return;
  }
  // Ten places hold the largest 32-bit block number, 4294967295. Block 0 is written as blanks,
  // which memo_block turns back into 0.
  const std::string text = block == 0 ? std::string(10, ' ') : values::pad_left(std::to_string(block), 10);
  std::memcpy(&record[d.offset], text.data(), 10);
}

std::int64_t julian_day(const values::Date& date) {
  const std::int64_t y = date.year, m = date.month, d = date.day;
  // Division truncates toward zero, so a is -1 for January and February and 0 from March on. Those
  // two months thus count with the year before, which puts the leap day at the end of the counted
  // year. For 2000-01-01 the sum is 2483334 + 336 - 51 + 1 - 32075 = 2451545.
  const std::int64_t a = (m - 14) / 12;
  return (1461 * (y + 4800 + a)) / 4 + (367 * (m - 2 - 12 * a)) / 12 - (3 * ((y + 4900 + a) / 100)) / 4 + d - 32075;
}

// Undoes julian_day in integer steps: n counts centuries by way of the 146097 days in 400 years, i
// the years within them, j the month counted from March. Day 2451545 gives n = 68, i = 99 and j =
// 11; the carry l = 1 then moves month 13 to January and the year from 1999 to 2000.
values::Date from_julian_day(std::int64_t day) {
  std::int64_t l = day + 68569;
  const std::int64_t n = 4 * l / 146097;
  l = l - (146097 * n + 3) / 4;
  const std::int64_t i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const std::int64_t j = 80 * l / 2447;
  const std::int64_t d = l - 2447 * j / 80;
  l = j / 11;
  const std::int64_t m = j + 2 - 12 * l;
  const std::int64_t y = 100 * (n - 49) + i + l;
  // Outside the years that valid_date accepts the result is an empty date; the test also keeps the
  // cast of the year to int in range.
  if (y < 1 || y > 9999) return {};
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

}  // namespace tables::dbf
