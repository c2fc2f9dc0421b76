#include "startup/menu_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <algorithm>

#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/main_window.h"
#include "platform/desktop/menu_bar.h"
#include "platform/names/names.h"
#include "platform/treeview/key_codes.h"
#include "platform/values/text.h"
#include "platform/values/values.h"
#include "runtime/qvform/qvtoolbar.h"
#include "startup/ground/errmw.h"
#include "startup/ground/localized.h"
#include "startup/ground/shared.h"
#include "startup/main_menu.h"
#include "startup/menu_table.h"

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 334;

// Marks a group as having its nodes added for as long as it lives.
class Adding {
 public:
  Adding(std::vector<std::string>& path, const std::string& group) : path_(path) { path_.push_back(group); }
  ~Adding() { path_.pop_back(); }
  Adding(const Adding&) = delete;
  Adding& operator=(const Adding&) = delete;

 private:
  std::vector<std::string>& path_;
};

}  // namespace

std::pair<int, int> menu_images(const std::string& member) {
  if (!member.empty()) {
    switch (member[0]) {
      case 'M': return {6, 5};
      case 'W': return {3, 3};
      case 'T': return {0, 0};
      case 'R': return {1, 1};
      case 'P': return {2, 2};
      case 'H': return {4, 4};
      default: break;
    }
  }
  if (values::istarts_with(member, "QV_INTEW")) return {7, 7};
  return {8, 8};
}

std::string menu_node_text(const std::string& title, const std::string& type, const std::string& language) {
  if (type != "MN" || !values::alltrim(title).starts_with("MENU MANAGER")) return title;
  return in_language({"Menu Principal", "Menu Principal", "Menu principale", title.c_str()}, language);
}

QVMainForm::QVMainForm(const std::string& main_program, const std::string& menu_file)
    : QWidget(&desktop::main_window(),
              Qt::Dialog) {  // a window of its own that the window system keeps above the main window
  setObjectName("QVMainForm");
  Load();
  setWindowTitle(QString::fromStdString(shared().qv_mnu_tit));
  resize(kWidth, kHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  qvtviewobject = new treeview::TreeView(this);
  connect(qvtviewobject, &treeview::TreeView::OptionSelected, this,
          [this](const QString& key) { desktop::dispatch([this, k = key.toStdString()] { OptionSelected(k); }); });
  connect(qvtviewobject, &treeview::TreeView::KeyPressed, this,
          [this](int code) { desktop::dispatch([this, code] { KeyPressed(code); }); });
  // The form sees every key press before its controls do.
  qvtviewobject->installEventFilter(this);
  for (QWidget* child : qvtviewobject->findChildren<QWidget*>()) child->installEventFilter(this);

  Init(main_program, menu_file);
}

QVMainForm::~QVMainForm() { close_tables(); }

bool QVMainForm::KeyPress(int key_code) {
  namespace code = treeview::code;
  switch (key_code) {
    case code::kUp: qvtviewobject->arrowup(); return true;
    case code::kDown: qvtviewobject->arrowdown(); return true;
    case code::kRight: qvtviewobject->arrowright(); return true;
    case code::kLeft: qvtviewobject->arrowleft(); return true;
    default: return false;
  }
}

void QVMainForm::OptionSelected(const std::string& key) {
  // The keyboard buffer holds nothing here: Qt delivers each key press as it comes.
  const QPointer<QVMainForm> self(this);  // the program may release the form
  desktop::guard([&] { names::programs().run(key); });
  if (!self) return;
  if (key == "QV_UPGRW" || key == "QV_CREAW") {
    ReleaseAll();
    return;
  }
  // The screen that the option opened has closed: the menu is in front again.
  if (isVisible()) {
    raise();
    activateWindow();
  }
}

void QVMainForm::KeyPressed(int key_code) {
  if (key_code == treeview::code::kEscape) ReleaseAll();
}

void QVMainForm::Init(const std::string&, const std::string& menu_file) {
  const std::string alias = values::upper(values::alltrim(menu_file));
  desktop::guard([&] {
    const std::string path = ::menu_file(menu_file, ".DBM");
    if (!plain_menu_name(menu_file))
      desktop::raise(desktop::error::kFileNotFound, "File \"" + path + "\" does not exist.");
    tables_[alias] = tables::Table::open(path);
  });
  // The table comes from outside: what it holds may fail to read (a memo past the end of
  // its memo file), an error for the handler like any other.
  if (tables_.count(alias)) desktop::guard([&] { AddItem1("_MAIN", alias, 1); });

  qvtviewobject->setGeometry(0, 0, width(), height());
  treeview::Measures& m = qvtviewobject->measures;
  m.backcolor = palette().color(QPalette::Window);
  m.forecolor = Qt::black;
  m.heighttitle = 25;
  m.heightoption = 25;
  m.ymargin = 5;
  m.xmargin = 10;
  m.offsetfirstoption = 10;
  m.offsetoption = 30;
  m.textdisplacement = 20;
  qvtviewobject->setfont("Arial", 12);
  qvtviewobject->load();

  desktop::empty_menu_bar();
}

void QVMainForm::AddItem1(const std::string& parent_group, const std::string& alias, int level) {
  const std::string parent = values::alltrim(parent_group);
  std::vector<std::size_t> walked;  // the rows of the parent group, in record order
  if (level == 1) {
    rows_.clear();
    groups_.clear();
    too_deep_ = false;
    tables::Table& menu = table(alias);
    for (menu.go_top(); !menu.eof(); menu.skip(1)) {
      if (menu.deleted()) continue;
      Row row{menu.text("qv_gr_name"), menu.text("qv_gr_mmbr"), menu.text("qv_gr_type"), menu.text("qv_title")};
      groups_[values::alltrim(row.group_field)].push_back(rows_.size());
      if (row.group_field.starts_with("_MAIN")) walked.push_back(rows_.size());
      rows_.push_back(std::move(row));
    }
  } else if (const auto it = groups_.find(parent); it != groups_.end()) {
    walked = it->second;
  }

  const Adding adding(adding_, parent);
  for (const std::size_t r : walked) {
    const Row& row = rows_[r];
    const std::string group = values::alltrim(row.group_field);
    const std::string member = values::alltrim(row.member_field);
    const std::string text = menu_node_text(row.title, row.type, shared().qv_msgl);
    const auto [image, expanded] = menu_images(row.member_field);
    const int submenu = row.type == "MN" ? -1 : 0;
    if (values::iequals(group, "_MAIN")) {
      qvtviewobject->settitle(text);
      first_level_ = member;
    } else {
      const std::string parent_key = values::iequals(group, first_level_) ? std::string() : group;
      qvtviewobject->addnode(member, values::alltrim(text), image, expanded, submenu, parent_key);
    }

    // A sub-menu that names a group whose nodes are being added already, further up,
    // shows without them, so that a menu that contains itself still ends.
    if (std::find(adding_.begin(), adding_.end(), member) != adding_.end() || !groups_.count(member)) continue;
    if (level > kMaxMenuDepth)  // the root menu's options are walked at level 2
      too_deep_ = true;
    else
      AddItem1(member, alias, level + 1);
  }

  if (level == 1) {
    rows_.clear();
    groups_.clear();
    if (too_deep_) qv_errmw(menu_too_deep_text(shared().qv_msgl));
  }
}

void QVMainForm::Activate() {
  // Programs run from the menu may keep a data session number that the menu resets here;
  // nothing in this program keeps one.
}

void QVMainForm::Load() { values::set_date_format(shared().qv_global_date); }

void QVMainForm::UnLoad() {}

void QVMainForm::GotFocus() {
  if (UseInterpreter() == 0) desktop::empty_menu_bar();
  if (QVToolBar* toolbar = qvtb()) toolbar->HideSB();
}

void QVMainForm::Destroy() {
  close_tables();
  ReleaseAll();
}

void QVMainForm::Resize() { qvtviewobject->setGeometry(0, 0, width(), height()); }

void QVMainForm::Paint() { qvtviewobject->refresh(); }

void QVMainForm::ReleaseAll() { QVDestroyAll(); }

tables::Table& QVMainForm::table(const std::string& alias) {
  const auto it = tables_.find(values::upper(values::alltrim(alias)));
  if (it == tables_.end())
    desktop::raise(desktop::error::kAliasNotFound, "Alias '" + values::alltrim(alias) + "' is not found.");
  return *it->second;
}

void QVMainForm::close_tables() {
  for (auto& [alias, table] : tables_) {
    try {
      table->close();
    } catch (const desktop::RuntimeError&) {  // a table opened only to be read writes nothing that matters
    }
  }
  tables_.clear();
}

bool QVMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    bool used = false;
    desktop::dispatch([&] { used = KeyPress(treeview::key_code(*static_cast<QKeyEvent*>(event))); });
    if (used) return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool QVMainForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    desktop::dispatch([this] {
      Activate();
      GotFocus();
    });
  }
  return QWidget::event(event);
}

void QVMainForm::closeEvent(QCloseEvent* event) {
  if (!released_) {
    released_ = true;
    desktop::dispatch([this] { Destroy(); });
    desktop::release_form(this);
  }
  event->accept();
}

void QVMainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Resize();
}

void QVMainForm::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  Paint();
}
