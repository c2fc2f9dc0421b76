// The DBF file: its header, its field descriptors and the bytes of each field in a record.
//
// Layout (numbers little-endian):
//   0      version: 0x03 a table without memo fields, 0xF5 one with them (memo file .fpt),
//          0x30 the layout of tables with integer or date-time fields (which other
//          programs write as well); others are read alike
//   1..3   date of the last change: year - 1900, month, day
//   4..7   number of records, deleted ones included
//   8..9   header length: where the first record begins
//   10..11 record length: 1 (the deletion mark) + the widths of the fields
//   16..19 change counter: this layer adds 1 at every write, so that another open of the
//          table sees that it changed (other programs leave it alone; it is reserved there)
//   28     flags: 0x01 the table has a structural index file (its name with ".cdx")
//   29     code page: 0x03 Windows-1252, in which every text is stored
//   32..   one 32-byte descriptor per field: name (11 bytes, NUL-padded), type letter,
//          offset in the record (4 bytes), width, decimals, flags (0x01 a system field
//          that the table does not show, such as the null flags of other programs)
//          then 0x0D; the 0x30 layout has 263 more bytes (a back-link, zero) before the
//          records
//   records, each a deletion mark (' ' live, '*' deleted) and the fields in order
//   0x1A   end of file, after the last record
// Field bytes: C the text padded with blanks (a width above 255 keeps its high byte in the
// decimals byte); N and F digits right-aligned, blanks when never set; L 'T' or 'F'; D
// "yyyymmdd" or blanks; M the first block of the memo in the memo file, as 10 digits
// right-aligned (0x03, 0xF5) or 4 binary bytes (0x30), blanks or 0 for no memo; I 4
// binary bytes; T the Julian day number and the milliseconds since midnight, 4 bytes each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/field.h"
#include "platform/values/code_page.h"

namespace tables::dbf {

inline constexpr std::uint8_t kVersionPlain = 0x03;
inline constexpr std::uint8_t kVersionMemo = 0xF5;
inline constexpr std::uint8_t kVersionWide = 0x30;
inline constexpr std::uint8_t kCodePage1252 = 0x03;
inline constexpr std::uint8_t kFlagStructuralIndex = 0x01;
inline constexpr char kLive = ' ';
inline constexpr char kDeleted = '*';
inline constexpr char kEndOfFile = 0x1A;

// One field as the file describes it.
struct Descriptor {
  Field field;
  std::size_t offset = 0;                                       // in the record, after the deletion mark
  bool hidden = false;                                          // a system field: kept, never shown
  values::CodePage code_page = values::CodePage::windows_1252;  // the table's, for texts
};

struct Header {
  std::uint8_t version = kVersionPlain;
  std::uint32_t record_count = 0;
  std::uint16_t header_length = 0;
  std::uint16_t record_length = 0;
  std::uint32_t change_counter = 0;
  std::uint8_t flags = 0;
  values::CodePage code_page = values::CodePage::windows_1252;  // from the code-page byte
  std::vector<Descriptor> fields;                               // hidden ones included, in record order
  std::string raw;                                              // the header's bytes as the file holds them

  bool has_memo() const;
  // The offset of record recno (from 1) in the file.
  std::uint64_t record_offset(std::uint32_t recno) const {
    return header_length + static_cast<std::uint64_t>(recno - 1) * record_length;
  }
};

// Reads the header at the start of a file of file_size bytes; bytes holds the file's first
// bytes, at least the header's (or the whole file when it is shorter). A header that is cut
// short, a field count or field that does not fit, a record length that does not match its
// fields or more records than the file holds are error 1429, naming the file. The code-page
// byte names Windows-1252 (0x03, or 0 for none given), DOS 437 (0x01) or DOS 850 (0x02);
// any other is error 1429 too, naming the byte.
Header parse_header(std::string_view bytes, std::uint64_t file_size, const std::string& name);
// How many bytes the header at the start of bytes (32 at least) says it takes.
std::size_t header_length(std::string_view first_bytes);

// The header of a new table with these fields (no records). Bad names, duplicate names,
// widths and types are error 9, naming the field.
Header new_header(const std::vector<Field>& fields);
// Writes the count, the counter, today's date and the flags into the header's raw bytes.
void refresh_raw(Header& header);

// A record with every field empty: blanks, zero numbers, F, empty dates, no memo.
std::string blank_record(const Header& header);
// Appends the record's value of field d, which is no memo field.
Value decode(const Descriptor& d, std::string_view record);
// Writes value into field d of record. A value of another kind is error 9, a number that
// does not fit error 39.
void encode(const Descriptor& d, const Value& value, std::string& record);
// The bytes of a text of the field (a text or memo field) in its table's code page; a
// character that the code page lacks is error 9, naming the field.
std::string text_bytes(const Descriptor& d, std::string_view text);
// The first memo block that memo field d of the record names; 0 for no memo. Digits that
// are no number are error 1429.
std::uint32_t memo_block(const Descriptor& d, std::string_view record, const std::string& table);
void set_memo_block(const Descriptor& d, std::uint32_t block, std::string& record);

// Julian day numbers of dates, as date-time fields store them.
std::int64_t julian_day(const values::Date& date);
values::Date from_julian_day(std::int64_t day);

}  // namespace tables::dbf
