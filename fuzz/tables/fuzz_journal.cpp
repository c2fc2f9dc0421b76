// Feeds arbitrary bytes to the recovery of a table journal left beside a table. Whatever the
// journal says, it may touch only the table's own files: a file beside the table and one
// outside its directory must stay as they were, and nothing may crash or hang.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/desktop/dialogs.h"
#include "platform/desktop/errors.h"
#include "platform/tables/table.h"

namespace fs = std::filesystem;

namespace {

// Answers every box with its default and shows nothing.
class SilentDialogs : public desktop::Dialogs {
 public:
  int message_box(const std::string&, const std::string&, int style) override {
    return desktop::box::default_answer(style);
  }
  int wait_key(std::chrono::milliseconds) override { return desktop::key::kNone; }
};

fs::path make_dir(const char* name) {
  std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  return fs::path(mkdtemp(pattern.data()));
}

void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SilentDialogs silent;
  static const fs::path dir = make_dir("qvfuzz-journal");
  static const fs::path outside = make_dir("qvfuzz-outside");
  desktop::set_dialogs(&silent);
  fs::current_path(dir);
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  write_file(outside / "victim", "outside");
  write_file("other.db", "beside");
  tables::Table::create("t.dbf", {tables::text_field("name", 10), tables::memo_field("note")})->close();
  write_file("t.dbf.qvj", std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    tables::Table::open("t.dbf")->close();
  } catch (const desktop::RuntimeError&) {
  }
  if (read_file(outside / "victim") != "outside" || read_file("other.db") != "beside") std::abort();
  return 0;
}
