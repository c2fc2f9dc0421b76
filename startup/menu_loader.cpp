#include "startup/menu_loader.h"

#include <algorithm>
#include <filesystem>

#include "platform/desktop/char_window.h"
#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/files.h"
#include "platform/desktop/wait_message.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "startup/ground/errmw.h"
#include "startup/ground/localized.h"
#include "startup/ground/shared.h"
#include "startup/menu_table.h"
#include "startup/menu_text.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAlias = "menu";
constexpr const char* kBusyWindow = "_wqvutil";
constexpr int kQuietFiles = 10;  // up to this many menu text files load without the busy window

// The groups that QV_ldm is loading, outermost first.
std::vector<std::string> g_loading;
bool g_too_deep = false;  // a sub-menu nested deeper than kMaxMenuDepth was left out

// Marks a group as being loaded for as long as it lives.
class Loading {
 public:
  explicit Loading(const std::string& group) { g_loading.push_back(group); }
  ~Loading() { g_loading.pop_back(); }
  Loading(const Loading&) = delete;
  Loading& operator=(const Loading&) = delete;
};

bool being_loaded(const std::string& group) {
  return std::any_of(g_loading.begin(), g_loading.end(),
                     [&](const std::string& g) { return values::iequals(g, group); });
}

std::string loading_text(const std::string& language) {
  return in_language({"Cargando menu...", "Carregando o menu...", "Loading menu...", "Loading menu..."}, language);
}

// The working directory's files whose names end in ".QFM" (any case).
int count_menu_texts() {
  int count = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(".", ec)) {
    if (entry.is_regular_file(ec) && values::iequals(entry.path().extension().string(), ".QFM")) ++count;
  }
  return count;
}

void show_busy_window() {
  if (!desktop::window_exists(kBusyWindow)) {
    desktop::define_window({.name = kBusyWindow,
                            .row = 1,
                            .column = 1,
                            .height = 2,
                            .width = 40,
                            .title = " QV UTILS ",
                            .flags = {.close_box = false, .movable = true, .resizable = false, .minimise = false}});
    desktop::activate_window(kBusyWindow);
  } else {
    desktop::show_wait_message(std::string("Window already exist(") + " qvutil " + ")");
  }
  desktop::clear_output();
  desktop::write_line(loading_text(shared().qv_msgl));
  desktop::draw_now();  // the window shows while the menus load
}

// Runs one statement of the load inside guard(); a statement that the error hook let go
// without completing fails the whole load, and the statements after it do not run.
bool g_failed = false;

template <class F>
void step(F&& statement) {
  if (!g_failed && !desktop::guard(std::forward<F>(statement))) g_failed = true;
}

// One rebuild of the menu table of base name base, into a table of its own beside the
// old one, which stays until the new one is complete. A rebuild that fails or is ended on
// the way (by the end of the program) takes its new table and its busy window away.
class Rebuild {
 public:
  explicit Rebuild(const std::string& base)
      : base_(base), table_(base + ".qvnew.DBM"), index_(base + ".qvnew.CDM"), area_(tables::selected()) {
    g_failed = false;
  }
  ~Rebuild() {
    if (!committed_) {
      try {
        if (const tables::Table* open = tables::find(kAlias); open && open->path().filename() == fs::path(table_))
          tables::close(kAlias);
        tables::erase_table(table_, index_);
      } catch (...) {  // the load failed already; what cannot be cleaned stays aside
      }
      if (made_busy_window_) desktop::release_window(kBusyWindow);
    }
    tables::select(area_);
    g_failed = false;
  }
  Rebuild(const Rebuild&) = delete;
  Rebuild& operator=(const Rebuild&) = delete;

  void run() {
    const bool busy = count_menu_texts() > kQuietFiles;
    tables::select_free();
    step([&] { create_table(); });
    if (busy && !g_failed) {
      made_busy_window_ = !desktop::window_exists(kBusyWindow);
      show_busy_window();
    }
    const std::string root = values::upper(base_);
    step([&] {
      tables::Table& menu = tables::use(table_, kAlias, {.mode = tables::Mode::exclusive, .index = index_});
      menu.set_order("gr_name");
      const bool has_root = menu.any_of([&](const tables::Table& t) {
        return values::alltrim(t.text("qv_gr_name")) == "_MAIN" && t.text("qv_gr_type") == "MN" &&
               values::alltrim(t.text("qv_gr_mmbr")) == root;
      });
      if (!has_root) menu.append(menu_root_row(base_));
    });
    g_too_deep = false;
    if (!g_failed) QV_ldm(root, 1);
    if (g_failed) return;
    if (g_too_deep) qv_errmw(menu_too_deep_text(shared().qv_msgl));
    if (busy && desktop::window_exists(kBusyWindow)) desktop::release_window(kBusyWindow);
    made_busy_window_ = false;
    step([&] {
      tables::get(kAlias).pack();
      tables::close(kAlias);
    });
    tables::select(area_);
    step([&] { tables::move_table(table_, menu_file(base_, ".DBM"), index_, menu_file(base_, ".CDM")); });
    if (g_failed) return;
    committed_ = true;
    // Only a table that took its place retires the root text, so that a failed load is
    // tried again at the next start.
    step([&] {
      desktop::erase_file(menu_file(base_, ".QFO"));
      desktop::rename_file(menu_file(base_, ".QFM"), menu_file(base_, ".QFO"));
    });
  }

 private:
  void create_table() {
    tables::erase_table(table_, index_);  // left by a run that ended half way
    tables::Table::create(table_, menu_fields())->close();
    tables::Table& menu = tables::use(table_, kAlias, {.mode = tables::Mode::exclusive, .index = index_});
    for (const tables::TagDef& tag : menu_tags()) menu.build_tag(tag);
    tables::close(kAlias);
  }

  std::string base_;
  std::string table_;
  std::string index_;
  int area_;
  bool made_busy_window_ = false;
  bool committed_ = false;
};

}  // namespace

void qv_ldmnu(const std::string& base) {
  const std::string name = values::alltrim(base);
  if (!plain_menu_name(name) || !desktop::file_exists(menu_file(name, ".QFM"))) return;
  // Each statement of the load has its own guard; this one takes an error of the walk.
  desktop::guard([&] { Rebuild(name).run(); });
}

void QV_ldm(const std::string& group, int root) {
  const std::string name = values::alltrim(group);
  if (g_failed || being_loaded(name) || !plain_menu_name(name)) return;
  if (g_loading.size() >= static_cast<std::size_t>(kMaxMenuDepth)) {
    g_too_deep = true;
    return;
  }
  std::string text = menu_file(name, ".QFM");
  if (!desktop::file_exists(text)) {
    text = menu_file(name, ".QFO");
    if (root != 0 || !desktop::file_exists(text)) return;
  }
  const Loading loading(name);
  const std::string key = values::pad_right(name, 50);
  step([&] {
    tables::Table& menu = tables::get(kAlias);
    if (menu.seek(key))
      for (; !menu.eof() && values::alltrim(menu.text("qv_gr_name")) == name; menu.skip(1))
        if (values::alltrim(menu.text("qv_user")) == "ALL" && !menu.deleted()) menu.mark_deleted();
  });
  step([&] {
    check_menu_file(text);
    tables::get(kAlias).append_from_text(text);
  });
  if (g_failed) return;

  // The walk ends at the first row of another user, as the tag orders them.
  tables::Table& menu = tables::get(kAlias);
  const auto walking = [&] {
    return !menu.eof() && values::alltrim(menu.text("qv_gr_name")) == name &&
           values::alltrim(menu.text("qv_user")) == "ALL";
  };
  for (bool found = menu.seek(key); found && walking() && !g_failed; menu.skip(1)) {
    if (menu.deleted() || menu.text("qv_gr_type") != "MN") continue;
    const std::uint32_t row = menu.recno();
    QV_ldm(menu.text("qv_gr_mmbr"), 0);
    menu.go_to(row);
  }
  desktop::clear_output();
}
