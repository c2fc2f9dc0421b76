// Feeds arbitrary bytes as the memo file of a menu table whose records point into it, and
// reads every memo. Every outcome must be a text or a run-time error; nothing may crash.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/desktop/errors.h"
#include "platform/tables/table.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "qvfuzz-memo-XXXXXX").string();
    return fs::path(mkdtemp(pattern.data()));
  }();
  static const std::string table = (dir / "MREODB.DBM").string();
  static const bool made = [] {
    auto t = tables::Table::create(table, {tables::text_field("qv_gr_name", 50), tables::memo_field("qv_gr_note")});
    for (int i = 0; i < 4; ++i) t->append({{"qv_gr_name", "G"}, {"qv_gr_note", std::string(40 * (i + 1), 'x')}});
    t->close();
    return true;
  }();
  (void)made;
  const fs::path memo = dir / "MREODB.FPT";
  std::ofstream(memo, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    auto t = tables::Table::open(table);
    for (t->go_top(); !t->eof(); t->skip()) (void)t->text("qv_gr_note");
    t->close();
  } catch (const desktop::RuntimeError&) {
  }
  return 0;
}
