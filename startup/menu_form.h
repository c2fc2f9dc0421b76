// The main menu form: a resizable form filled by the tree-view control, whose nodes are
// the rows of the menu table. Choosing a leaf runs the program that the node names.
#pragma once

#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/tables/table.h"
#include "platform/treeview/tree_view.h"

// The image and the expanded image of a node by its member: by the first letter
// (case-sensitive) M, W, T, R, P or H, else 7 for the members that begin with "QV_INTEW"
// in any case, else 8.
std::pair<int, int> menu_images(const std::string& member);
// A node's text: the row's title, except for a sub-menu titled "MENU MANAGER", which shows
// "Menu Principal" ("spa", "por"), "Menu principale" ("ita") or its title (any other).
std::string menu_node_text(const std::string& title, const std::string& type, const std::string& language);

class QVMainForm : public QWidget {
  Q_OBJECT

 public:
  // Load, the control, then Init.
  QVMainForm(const std::string& main_program, const std::string& menu_file);
  ~QVMainForm() override;

  treeview::TreeView* qvtviewobject;

  // Sees every key press before the controls: the arrow codes move in the tree. Returns
  // true iff the key was used up.
  bool KeyPress(int key_code);
  // The control chose the node of that key: runs the program the key names, then closes
  // the menu after "QV_UPGRW" and "QV_CREAW" (exactly these).
  void OptionSelected(const std::string& key);
  // A key in the control: Escape closes the menu.
  void KeyPressed(int key_code);
  // Opens the menu table, adds its nodes, lays the control out and empties the menu bar.
  void Init(const std::string& main_program, const std::string& menu_file);
  void Activate();
  // Applies the run's date format.
  void Load();
  void UnLoad();
  // Empties the menu bar (unless the utilities pad is to stay) and hides the toolbars.
  void GotFocus();
  // Closes the form's tables and releases everything.
  void Destroy();
  void Resize();
  void Paint();
  // Adds the rows of the parent group as nodes (at level 1 the root rows, whose group
  // begins with "_MAIN"), each followed by its sub-menu's nodes, down to kMaxMenuDepth
  // levels; deeper sub-menus show without their options, and a box says so once.
  void AddItem1(const std::string& parent_group, const std::string& alias, int level);
  void ReleaseAll();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;  // QueryUnload, then Destroy
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  tables::Table& table(const std::string& alias);
  void close_tables();

  // The form's own open tables, apart from the program's work areas, by alias in upper case.
  std::map<std::string, std::unique_ptr<tables::Table>> tables_;
  std::string first_level_;
  std::vector<std::string> adding_;  // the groups whose nodes AddItem1 is adding, outermost first
  // The menu table's live rows in record order, read once when AddItem1 begins at level 1,
  // and the rows of each group (trimmed) in that order.
  struct Row {
    std::string group_field, member_field, type, title;
  };
  std::vector<Row> rows_;
  std::unordered_map<std::string, std::vector<std::size_t>> groups_;
  bool too_deep_ = false;  // a sub-menu nested deeper than kMaxMenuDepth was left out
  bool released_ = false;
};
