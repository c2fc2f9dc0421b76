/*
 * Reads entries of a zip archive through libzip within size limits, and writes packages by
 * changing a copy of an old one. A ZipPackage is opened before its first read and adds up what its
 * reads unpack, so the package limit covers them together. write_package uses an archive handle of
 * its own on a temporary file, which takes the target's place after libzip has closed it.
 */
#include "platform/office/zip_package.h"

#include <zip.h>

#include <filesystem>
#include <memory>

#include "platform/office/temp_beside.h"

namespace office {

ZipPackage::~ZipPackage() {
  // Discarding closes the archive without writing, which suits one opened read-only.
  if (archive_) zip_discard(archive_);
}

bool ZipPackage::open(const std::string& path, std::string& error) {
  int code = 0;
  archive_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive_) {
    zip_error_t e;
    // There is no archive to ask for the text, so it is made from the code, and copied before
    // zip_error_fini frees it.
    zip_error_init_with_code(&e, code);
    error = "\"" + path + "\" is not a readable xlsx package: " + zip_error_strerror(&e);
    zip_error_fini(&e);
    return false;
  }
  path_ = path;
  return true;
}

bool ZipPackage::has(const std::string& name) const {
  return archive_ && zip_name_locate(archive_, name.c_str(), 0) >= 0;
}

std::optional<std::string> ZipPackage::read(const std::string& name, std::string& error) {
  const std::string where = "\"" + path_ + "\", part " + name + ": ";
  zip_stat_t st;
  if (!archive_ || zip_stat(archive_, name.c_str(), 0, &st) != 0) {
    error = where + "missing";
    return std::nullopt;
  }
  // Checked before memory is taken. After 200 MiB of reads, a part of 60 MiB is refused, though it
  // is under the 64 MiB for one entry.
  if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxEntryBytes || unpacked_ + st.size > kMaxPackageBytes) {
    error = where + "unpacks to more than the " + std::to_string(kMaxEntryBytes >> 20) +
            " MiB allowed for a part of a workbook";
    return std::nullopt;
  }
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(archive_, name.c_str(), 0), zip_fclose);
  if (!file) {
    error = where + zip_strerror(archive_);
    return std::nullopt;
  }
  // The declared size is the file's word; read one byte more to catch an entry that lies.
  std::string data(static_cast<std::size_t>(st.size) + 1, '\0');
  std::size_t got = 0;
  while (got < data.size()) {
    // One call may give fewer bytes than asked. The spare byte also makes the loop read on to the
    // entry's end, where libzip compares the checksum.
    const zip_int64_t n = zip_fread(file.get(), data.data() + got, data.size() - got);
    if (n < 0) {
      error = where + "damaged: " + zip_file_strerror(file.get());
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got != st.size) {
    error = where + "damaged: its size does not match the package's directory";
    return std::nullopt;
  }
  data.resize(got);
  // Counts each full read, so reading a part twice counts it twice.
  unpacked_ += got;
  return data;
}

bool write_package(const std::string& source, const std::string& path, const std::map<std::string, std::string>& parts,
                   std::string& error) {
  const std::string where = "\"" + path + "\": ";
  TempBeside temp(path);
  if (!temp.ok(error)) return false;
  int flags = ZIP_CREATE | ZIP_TRUNCATE;
  if (!source.empty()) {
    std::error_code ec;
    std::filesystem::copy_file(source, temp.path(), std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      error = where + "cannot be written: " + ec.message();
      return false;
    }
    // The copied entries must stay, so the archive is opened without truncating it.
    flags = 0;
  }
  int code = 0;
  zip_t* out = zip_open(temp.path().c_str(), flags, &code);
  if (!out) {
    error = where + "cannot be written";
    return false;
  }
  // zip_close reads the parts' buffers, which the caller's map keeps alive.
  for (const auto& [name, text] : parts) {
    zip_source_t* src = zip_source_buffer(out, text.data(), text.size(), 0);
    const zip_int64_t index = zip_name_locate(out, name.c_str(), 0);
    const bool ok = src && (index >= 0 ? zip_file_replace(out, static_cast<zip_uint64_t>(index), src, 0) == 0
                                       : zip_file_add(out, name.c_str(), src, ZIP_FL_ENC_UTF_8) >= 0);
    if (!ok) {
      // libzip owns the source once it is replaced or added; after a failure it is still ours to
      // free.
      if (src) zip_source_free(src);
      error = where + "cannot be written: " + zip_strerror(out);
      zip_discard(out);
      return false;
    }
  }
  // Changes are written to disk here. A failed close leaves the archive open, so it must be
  // discarded, after its error text has been read.
  if (zip_close(out) != 0) {
    error = where + "cannot be written: " + zip_strerror(out);
    zip_discard(out);
    return false;
  }
  return temp.commit(error);
}

}  // namespace office
