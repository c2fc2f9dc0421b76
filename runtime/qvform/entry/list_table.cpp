/*
 * Fills a list from a table while leaving the work areas as they were found. ListSource selects
 * the table, reusing an open one or opening it, and its destructor undoes this on every way out of
 * IAddDynData. In between, the records are read into a vector, sorted if needed, and handed to the
 * control's AddData one by one. Sorting on a plain field goes through a temporary copy; sorting on
 * an expression is done in memory.
 */
#include "runtime/qvform/entry/list_table.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/names/expression.h"
#include "platform/tables/index_file.h"
#include "platform/tables/tables.h"
#include "platform/tables/temp_dir.h"
#include "platform/values/text.h"

namespace fs = std::filesystem;

namespace {

// The table the items are read from, and everything to give back once they are.
class ListSource {
 public:
  explicit ListSource(const std::string& path) : area_(tables::selected()) {
    const std::string alias = list_table_alias(path);
    // The alias alone is not enough: a file of the same name from another folder may hold it.
    if (tables::Table* t = tables::find(alias); t != nullptr && same_file(t->path(), path)) {
      alias_ = alias;
      was_open_ = true;
      tables::select(alias_);
      recno_ = t->eof() ? 0 : t->recno();
      order_ = t->order();
      descending_ = t->descending();
      return;
    }
    alias_ = alias;
    // A taken alias "clients" is tried next as "clients_1", then "clients_2", until one is free.
    for (int n = 1; tables::used(alias_); ++n) alias_ = alias + "_" + std::to_string(n);
    tables::select_free();
    try {
      tables::use(path, alias_);
    } catch (...) {
      // The destructor does not run when the constructor throws, so the work area must be given
      // back here.
      tables::select(area_);
      throw;
    }
    tables::set_hide_deleted(true);
  }

  ListSource(const ListSource&) = delete;
  ListSource& operator=(const ListSource&) = delete;

  ~ListSource() {
    try {
      give_back();
    } catch (...) {
      // The items are what matters here; a table that cannot be put back as it was
      // reports itself at its next use.
    }
  }

  // Copies the table sorted on the field into a new table and reads from the copy.
  void sort_on(const std::string& field) {
    tables::Table& t = tables::get(alias_);
    const fs::path copy = tables::new_temp_name("qvl", ".aux");
    // Noted before the copying starts, so that give_back also erases the files of a copy that
    // failed halfway.
    copy_ = copy;
    t.copy_to(copy.string(), {tables::KeyPart{field}});
    copy_alias_ = "A" + copy.stem().string();
    tables::select_free();
    tables::use(copy.string(), copy_alias_);
  }

 private:
  static bool same_file(const fs::path& open, const std::string& path) {
    std::error_code ec;
    // The error_code form answers false instead of throwing, for example when a path does not
    // exist.
    return fs::equivalent(open, path, ec);
  }

  void give_back() {
    if (!copy_.empty()) {
      // Closed before its files are removed; the alias is still empty when the copying itself
      // failed.
      if (!copy_alias_.empty()) tables::close(copy_alias_);
      std::error_code ec;
      for (const char* ext : {".aux", ".fpt", tables::kOwnIndexExtension})
        fs::remove(fs::path(copy_).replace_extension(ext), ec);
    }
    if (was_open_) {
      tables::Table& t = tables::get(alias_);
      if (!order_.empty()) t.set_order(order_, descending_);
      else t.set_order("");
      // Record 0 stands for a table that was at its end: the last record plus one step leads back
      // there.
      if (recno_ != 0) t.go_to(recno_);
      else t.go_bottom(), t.skip(1);
    } else {
      tables::close(alias_);
    }
    tables::select(area_);
  }

  int area_;
  std::string alias_;
  bool was_open_ = false;
  std::uint32_t recno_ = 0;
  std::string order_;
  bool descending_ = false;
  fs::path copy_;
  std::string copy_alias_;
};

}  // namespace

std::string list_table_alias(const std::string& table) {
  // "data/customers.dbf" becomes "customers", then "customer" after the cut to 8 characters.
  std::string name = table.substr(table.find_last_of("\\/") == std::string::npos ? 0 : table.find_last_of("\\/") + 1);
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  return name.substr(0, 8);
}

void IAddDynData(const std::string& code, const std::string& description, const std::string& table,
                 const std::string& sort, bool empty_item, ListDataControl& control) {
  ListSource source(table);
  const bool sorted = values::istarts_with(sort, "sort");
  const bool by_field = sorted && tables::current()->has_field(values::alltrim(description));
  if (by_field) source.sort_on(values::alltrim(description));
  // Goes straight to the control and not into items, so the sorting below cannot move it from the
  // front.
  if (empty_item) control.AddData(control.EmptyValue(code), control.EmptyValue(description));
  std::vector<std::pair<names::Value, names::Value>> items;
  tables::Table& t = *tables::current();
  for (t.go_top(); !t.eof(); t.skip(1)) items.emplace_back(names::evaluate(code), names::evaluate(description));
  if (sorted && !by_field) {
    // A description that is an expression over fields: in the order of its texts.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return names::to_text(a.second) < names::to_text(b.second); });
  }
  for (const auto& [value, text] : items) control.AddData(value, text);
}
