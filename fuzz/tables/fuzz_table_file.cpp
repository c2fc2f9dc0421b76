// Feeds arbitrary bytes to the table-file reader: first to the header parser in memory,
// then, when the header passes, as a table file (and its memo file) opened and read from
// the disk. Every outcome must be a value or a run-time error; nothing may crash or hang.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/desktop/errors.h"
#include "platform/tables/dbf_format.h"
#include "platform/tables/index_file.h"
#include "platform/tables/memo_file.h"
#include "platform/tables/table.h"

namespace {

const std::filesystem::path& work_dir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvfuzz-XXXXXX").string();
    return std::filesystem::path(mkdtemp(pattern.data()));
  }();
  return dir;
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)tables::parse_index(bytes);
  try {
    (void)tables::memo_block_size(bytes, size, "fuzz.fpt");
  } catch (const desktop::RuntimeError&) {
  }
  try {
    const tables::dbf::Header header = tables::dbf::parse_header(bytes, size, "fuzz.dbf");
    for (std::uint32_t r = 1; r <= header.record_count; ++r) {
      const std::string_view record = bytes.substr(header.record_offset(r), header.record_length);
      for (const auto& d : header.fields) {
        if (d.field.type == tables::FieldType::memo)
          (void)tables::dbf::memo_block(d, record, "fuzz.dbf");
        else if (!d.hidden)
          (void)tables::dbf::decode(d, record);
      }
    }
  } catch (const desktop::RuntimeError&) {
    return 0;
  }
  // The header passed: open the bytes as a table, with the same bytes as its memo file.
  const auto table = work_dir() / "fuzz.dbf";
  write_file(table, bytes);
  write_file(work_dir() / "fuzz.fpt", bytes);
  std::error_code ec;
  std::filesystem::remove(work_dir() / "fuzz.qvx", ec);  // each run starts from its input alone
  try {
    auto t = tables::Table::open(table.string());
    for (t->go_top(); !t->eof(); t->skip())
      for (const auto& f : t->fields()) (void)t->value(f.name);
    for (t->go_bottom(); !t->bof(); t->skip(-1)) {
    }
    t->close();
    // And writes to it: an append, a tag kept up to date, a pack.
    t = tables::Table::open(table.string(), {.mode = tables::Mode::exclusive});
    const auto& first = t->fields().front();
    if (first.type != tables::FieldType::memo) t->build_tag({"fuzz", {{first.name}}});
    t->append_blank();
    t->go_top();
    if (!t->eof()) t->mark_deleted();
    t->pack();
  } catch (const desktop::RuntimeError&) {
  }
  return 0;
}
