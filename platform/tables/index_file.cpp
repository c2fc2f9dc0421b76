/*
 * Converts index tags to and from one binary image and writes that image to disk. serialize_index
 * puts out the magic bytes, the stamp, each tag's definition and entries and then a checksum;
 * parse_index verifies the checksum and reads the same fields in the same order, so the two must
 * change together. It returns nothing for an image that is cut short, fails the checksum or has
 * bytes left over.
 */
#include "platform/tables/index_file.h"

#include <unistd.h>

#include <array>

#include "platform/desktop/errors.h"
#include "platform/tables/file_io.h"

namespace tables {
namespace {

constexpr std::string_view kMagic = "QVTAGS01";

// The common reflected CRC-32, with its table built once at the first call; "123456789" gives
// 0xCBF43926.
std::uint32_t crc32(std::string_view bytes) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char b : bytes) c = table[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

class Writer {
 public:
  void u8(std::uint64_t v) { put(v, 1); }
  void u16(std::uint64_t v) { put(v, 2); }
  void u32(std::uint64_t v) { put(v, 4); }
  void u64(std::uint64_t v) { put(v, 8); }
  void text(std::string_view s) {
    // The length takes one byte, so a text must not be longer than 255 bytes.
    u8(s.size());
    out += s;
  }
  std::string out;

 private:
  // Lowest byte first, whatever the machine's own order: u16(0x0102) writes 02 01. Bits above n
  // bytes are dropped.
  void put(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
};

// Reads the bytes front to back; any read past the end makes ok false.
class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  std::uint64_t u8() { return get(1); }
  std::uint64_t u16() { return get(2); }
  std::uint64_t u32() { return get(4); }
  std::uint64_t u64() { return get(8); }
  std::string bytes(std::size_t n) {
    // at_ never passes the end, so the subtraction cannot wrap, while at_ + n could. Once ok is
    // false, later reads yield empty or zero values, which lets parse_index test it at a few
    // points instead of after every read.
    if (!ok || b_.size() - at_ < n) return ok = false, std::string();
    std::string s(b_.substr(at_, n));
    at_ += n;
    return s;
  }
  std::string text() { return bytes(static_cast<std::size_t>(u8())); }
  std::size_t left() const { return b_.size() - at_; }
  bool ok = true;

 private:
  std::uint64_t get(int n) {
    if (!ok || b_.size() - at_ < static_cast<std::size_t>(n)) return ok = false, 0;
    std::uint64_t v = 0;
    // Without the unsigned char cast, a byte such as 0x80 could be sign-extended and fill the
    // higher bits.
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(b_[at_ + i])) << (8 * i);
    at_ += static_cast<std::size_t>(n);
    return v;
  }
  std::string_view b_;
  std::size_t at_ = 0;
};

}  // namespace

std::string serialize_index(const IndexStamp& stamp, const std::vector<const TagIndex*>& tags) {
  Writer w;
  w.out += kMagic;
  w.u64(stamp.size);
  w.u64(static_cast<std::uint64_t>(stamp.mtime_ns));
  w.u32(stamp.counter);
  w.u32(stamp.records);
  w.u16(tags.size());
  for (const TagIndex* tag : tags) {
    w.text(tag->def().name);
    w.u8(tag->def().key.size());
    for (const auto& part : tag->def().key) {
      w.text(part.field);
      w.u16(part.width);
      w.u8(part.natural ? 1 : 0);
    }
    // Stored once per tag because keys are written without lengths of their own; each key must
    // have exactly this length.
    w.u16(tag->maker().length());
    w.u32(tag->size());
    tag->for_each([&](std::uint32_t recno, std::string_view key) {
      w.u32(recno);
      w.out += key;
    });
  }
  // The checksum is computed before its own four bytes are appended, so it covers everything ahead
  // of it.
  w.u32(crc32(w.out));
  return w.out;
}

bool is_own_index(std::string_view bytes) { return bytes.substr(0, kMagic.size()) == kMagic; }

std::optional<SavedIndex> parse_index(std::string_view bytes) {
  // The minimum size keeps the subtraction of the four checksum bytes below from wrapping.
  if (bytes.size() < kMagic.size() + 4 || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  Reader tail(bytes.substr(bytes.size() - 4));
  if (tail.u32() != crc32(body)) return std::nullopt;
  Reader r(body.substr(kMagic.size()));
  SavedIndex index;
  index.stamp.size = r.u64();
  index.stamp.mtime_ns = static_cast<std::int64_t>(r.u64());
  index.stamp.counter = static_cast<std::uint32_t>(r.u32());
  index.stamp.records = static_cast<std::uint32_t>(r.u32());
  const auto tag_count = r.u16();
  for (std::uint64_t t = 0; t < tag_count && r.ok; ++t) {
    SavedTag tag;
    tag.def.name = r.text();
    const auto parts = r.u8();
    for (std::uint64_t p = 0; p < parts && r.ok; ++p) {
      KeyPart part;
      part.field = r.text();
      part.width = static_cast<std::size_t>(r.u16());
      part.natural = r.u8() != 0;
      tag.def.key.push_back(std::move(part));
    }
    tag.key_length = static_cast<std::size_t>(r.u16());
    const auto count = r.u32();
    // Tests the count against the bytes left before reserving memory for it. With 100 bytes left
    // and keys of 16, each entry takes 20, so more than 5 is refused; the 4 for the record number
    // keeps the divisor above zero.
    if (!r.ok || count > r.left() / (4 + tag.key_length)) return std::nullopt;
    tag.entries.reserve(count);
    for (std::uint64_t e = 0; e < count && r.ok; ++e) {
      const auto recno = static_cast<std::uint32_t>(r.u32());
      tag.entries.emplace_back(recno, r.bytes(tag.key_length));
    }
    index.tags.push_back(std::move(tag));
  }
  if (!r.ok || r.left() != 0) return std::nullopt;
  return index;
}

void write_index_file(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path staged = path;
  staged += "." + std::to_string(getpid()) + ".qvnew";  // two shared opens may both write it
  {
    // The staged file is synced and closed before the rename, so the final name does not come to
    // stand for half-written content. It lies beside the target because a rename cannot cross file
    // systems.
    io::File f = io::File::create(staged);
    f.write(0, bytes);
    f.sync();
  }
  std::error_code ec;
  std::filesystem::rename(staged, path, ec);
  if (ec) {
    // Saved first, because the removal below overwrites ec.
    const int err = ec.value();
    std::filesystem::remove(staged, ec);
    io::fail(desktop::error::kFileWriteError, "Cannot write", path, err);
  }
}

}  // namespace tables
