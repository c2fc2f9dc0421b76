// Reading the entries of a zip package (an xlsx file) with limits on what it may make us
// unpack, so that a damaged file or a zip bomb is refused with a text instead of being
// believed or filling the memory.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

struct zip;

namespace office {

inline constexpr std::size_t kMaxEntryBytes = 64u << 20;     // one unpacked entry
inline constexpr std::size_t kMaxPackageBytes = 256u << 20;  // all entries read together

class ZipPackage {
 public:
  ZipPackage() = default;
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;
  ~ZipPackage();

  // Opens the file read-only after checking the archive's consistency; false with a text
  // in error when it is missing or not a whole zip archive.
  bool open(const std::string& path, std::string& error);
  bool has(const std::string& name) const;
  // The unpacked bytes of the entry; nullopt with a text in error when it is missing,
  // damaged (its checksum fails) or larger than the limits allow.
  std::optional<std::string> read(const std::string& name, std::string& error);

 private:
  struct zip* archive_ = nullptr;
  std::string path_;
  std::size_t unpacked_ = 0;
};

// Writes path as the package at source (a new package when source is empty) with the
// given parts put in place of those of the same name or added, through a temporary file
// beside path; false with a text in error, leaving an old file at path whole.
bool write_package(const std::string& source, const std::string& path, const std::map<std::string, std::string>& parts,
                   std::string& error);

}  // namespace office
