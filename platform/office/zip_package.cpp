#include "platform/office/zip_package.h"

#include <zip.h>

#include <memory>

namespace office {

ZipPackage::~ZipPackage() {
  if (archive_) zip_discard(archive_);
}

bool ZipPackage::open(const std::string& path, std::string& error) {
  int code = 0;
  archive_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive_) {
    zip_error_t e;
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
  unpacked_ += got;
  return data;
}

}  // namespace office
