// The memo file beside a table (its name with the extension ".fpt"), which holds the texts
// of the memo fields.
//
// Layout (numbers big-endian): a 512-byte header: the next free block (4 bytes), 2 unused,
// the block size (2 bytes; 64 in the files this layer creates), zeros. Then blocks of that
// size; a memo begins at a block with its type (4 bytes, 1 for text) and its length in
// bytes (4 bytes), then its bytes (Windows-1252), and takes as many whole blocks as it
// needs. A record names the memo by its first block. A memo is never rewritten in place:
// a new text goes to the end of the file and the record then names it, so that a failed
// write leaves the old text; packing the table copies the live memos into a new file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/tables/file_io.h"

namespace tables {

class MemoFile {
 public:
  MemoFile() = default;
  // Opens the memo file; a header that is cut short or a block size of 0 is error 1429.
  explicit MemoFile(io::File file);
  // Creates an empty memo file (header only) at path, replacing a file of that name.
  static MemoFile create(const std::filesystem::path& path);

  bool is_open() const { return file_.is_open(); }
  io::File& file() { return file_; }

  // The memo that begins at block, as stored (Windows-1252); empty for block 0. A block or
  // length past the end of the file is error 1429.
  std::string read(std::uint32_t block) const;
  // Appends a memo; returns its first block, 0 for an empty text (which takes no block).
  std::uint32_t write(std::string_view bytes);

 private:
  io::File file_;
  std::uint32_t block_size_ = 64;
};

// Parses a memo file's header bytes; returns the block size. Error 1429 names the file.
std::uint32_t memo_block_size(std::string_view header, std::uint64_t file_size, const std::string& name);

}  // namespace tables
