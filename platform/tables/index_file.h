// The index file of a table: its tags with their keys, in a format of this program's own.
// The table's own index file is its name with the extension ".qvx"; a table may use
// another one by name (the menu table "MREODB.DBM" uses "MREODB.CDM"). The name ".cdx" and
// the table header's structural-index flag belong to the compound index files of other
// dBase-format programs: this program never writes a ".cdx" nor sets the flag. A ".cdx"
// that an earlier version of this program wrote in this format is still read, and
// replaced by the ".qvx" (the flag cleared) when the tags are next written.
//
// Layout (numbers little-endian):
//   "QVTAGS01"                       8 bytes, the format and its version
//   table size      u64              the table file as it was when the keys were written:
//   table mtime     i64 (ns)           size, time of its last change,
//   change counter  u32                the counter of its header (bytes 16..19) and
//   record count    u32                its number of records
//   tag count       u16
//   per tag:
//     name          u8 length, bytes
//     part count    u8; per part: field name (u8 length, bytes), width u16, natural u8
//     key length    u16
//     entry count   u32; per entry, in key order: record number u32, key (key length bytes)
//   CRC-32          u32 of every byte before it
// A table keeps its tags in memory while it is open and writes the file when it closes (or
// flushes), to a new file that then takes the old one's name. When the stamp does not
// match the table as it is now (another program changed it, or the program ended before
// the file was written), or the keys do not fit the table, the keys are not trusted: the
// tags are built again from the table with the definitions the file holds. A file that is
// damaged or not of this format is no help; the tags are then built from the definitions
// that the opener gives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/tables/tag.h"
#include "platform/tables/tag_index.h"

namespace tables {

// The extension of a table's own index file, and that of other programs' compound ones.
inline constexpr const char* kOwnIndexExtension = ".qvx";
inline constexpr const char* kCompoundIndexExtension = ".cdx";

// True iff the bytes begin as an index file of this program's format.
bool is_own_index(std::string_view bytes);

// The state of the table that an index file's keys belong to.
struct IndexStamp {
  std::uint64_t size = 0;
  std::int64_t mtime_ns = 0;
  std::uint32_t counter = 0;
  std::uint32_t records = 0;
  friend bool operator==(const IndexStamp&, const IndexStamp&) = default;
};

struct SavedTag {
  TagDef def;
  std::size_t key_length = 0;
  std::vector<std::pair<std::uint32_t, std::string>> entries;  // in key order
};

struct SavedIndex {
  IndexStamp stamp;
  std::vector<SavedTag> tags;
};

// The bytes of an index file holding the tags.
std::string serialize_index(const IndexStamp& stamp, const std::vector<const TagIndex*>& tags);
// The content of an index file, or nothing when the bytes are damaged or of another format.
std::optional<SavedIndex> parse_index(std::string_view bytes);

// Writes the bytes to a new file beside path, then gives it path's name.
void write_index_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tables
