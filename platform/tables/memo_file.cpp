/*
 * Reads and appends the texts of a memo file, addressed by block number. Opening a file checks its
 * header and takes the block size from it, and read() and write() use that size to turn block
 * numbers into byte offsets. The number that write() returns is what a caller must keep and hand
 * to read() later; 0 stands for an empty text in both directions.
 */
#include "platform/tables/memo_file.h"

#include "platform/desktop/errors.h"

namespace tables {
namespace {

constexpr std::uint32_t kHeaderSize = 512;
constexpr std::uint32_t kNewBlockSize = 64;

std::uint32_t be32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

void put_be32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

[[noreturn]] void corrupt(const std::string& name, const std::string& why) {
  desktop::raise(desktop::error::kInvalidData, "Memo file \"" + name + "\" is not valid: " + why + ".");
}

}  // namespace

std::uint32_t memo_block_size(std::string_view header, std::uint64_t file_size, const std::string& name) {
  if (header.size() < kHeaderSize || file_size < kHeaderSize) corrupt(name, "its header is cut short");
  const auto size =
      static_cast<std::uint32_t>(static_cast<unsigned char>(header[6]) << 8 | static_cast<unsigned char>(header[7]));
  if (size == 0) corrupt(name, "its block size is 0");
  return size;
}

MemoFile::MemoFile(io::File file) : file_(std::move(file)) {
  // The buffer is cut to the bytes really read, so that a short file fails the size check in
  // memo_block_size() instead of passing as zeros.
  std::string header(kHeaderSize, '\0');
  header.resize(file_.read(0, header.data(), kHeaderSize));
  block_size_ = memo_block_size(header, file_.size(), file_.name());
}

MemoFile MemoFile::create(const std::filesystem::path& path) {
  io::File file = io::File::create(path);
  std::string header(kHeaderSize, '\0');
  // The first free block is the one after the header: 512 / 64 = 8.
  put_be32(header, 0, kHeaderSize / kNewBlockSize);
  header[6] = static_cast<char>(kNewBlockSize >> 8);
  header[7] = static_cast<char>(kNewBlockSize & 0xFF);
  file.write(0, header);
  return MemoFile(std::move(file));
}

std::string MemoFile::read(std::uint32_t block) const {
  if (block == 0) return {};
  const std::uint64_t at = static_cast<std::uint64_t>(block) * block_size_;
  const std::uint64_t size = file_.size();
  // A block inside the header is refused too: with 64-byte blocks these are 1 to 7.
  if (at < kHeaderSize || at + 8 > size)
    corrupt(file_.name(), "a record names block " + std::to_string(block) + ", past its end");
  char head[8];
  file_.read(at, head, 8);
  const std::uint32_t length = be32(std::string_view(head, 8), 4);
  // The check above guarantees size >= at + 8, so this subtraction cannot wrap around.
  if (length > size - at - 8)
    corrupt(file_.name(), "the memo at block " + std::to_string(block) + " runs past its end");
  std::string bytes(length, '\0');
  if (file_.read(at + 8, bytes.data(), length) != length) corrupt(file_.name(), "it is cut short");
  return bytes;
}

std::uint32_t MemoFile::write(std::string_view bytes) {
  if (bytes.empty()) return 0;
  // New memos go after the last block of the file, whatever the header says is free.
  const std::uint64_t size = std::max<std::uint64_t>(file_.size(), kHeaderSize);
  // Both divisions round up. With 64-byte blocks and a file of 600 bytes, the memo starts at block
  // 10 (byte 640), and a text of 100 bytes with its 8-byte head takes 2 blocks.
  const std::uint64_t block = (size + block_size_ - 1) / block_size_;
  const std::uint64_t blocks = (8 + bytes.size() + block_size_ - 1) / block_size_;
  if (block + blocks > 0xFFFFFFFFull)
    desktop::raise(desktop::error::kFileWriteError, "Memo file \"" + file_.name() + "\" is full.");
  std::string data(blocks * block_size_, '\0');
  put_be32(data, 0, 1);
  put_be32(data, 4, static_cast<std::uint32_t>(bytes.size()));
  data.replace(8, bytes.size(), bytes);
  // The memo is written before the header's next free block, so a failure here leaves the header
  // as it was.
  file_.write(block * block_size_, data);
  std::string next(4, '\0');
  put_be32(next, 0, static_cast<std::uint32_t>(block + blocks));
  file_.write(0, next);
  return static_cast<std::uint32_t>(block);
}

}  // namespace tables
