// The tree-view menu control: a title over a tree of nodes, each with a key, a text, an
// image and an expanded image (node_images.h), and a parent. Sub-menus open and close;
// choosing any other node raises OptionSelected with its key.
//
// Nodes are added first and shown by load(). The arrow keys move the current node (up and
// down through the rows as they show; right opens a sub-menu, then goes into it; left
// closes it, then goes to the parent). Enter or a double click chooses the current node;
// every other key raises KeyPressed with its code (key_codes.h) before the tree takes it.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace treeview {

// The layout, in pixels; it takes effect at the next load() or refresh().
struct Measures {
  QColor backcolor = Qt::white;
  QColor forecolor = Qt::black;
  int heighttitle = 25;        // the height of the title band
  int heightoption = 25;       // the height of each node's row
  int ymargin = 5;             // above the title band and below the last row
  int xmargin = 10;            // left of the title and of the first-level nodes, and on the right
  int offsetfirstoption = 10;  // between the title band and the first row
  int offsetoption = 30;       // how far each level stands right of the one above it
  int textdisplacement = 20;   // from the left of a node's image to the start of its text

  friend bool operator==(const Measures&, const Measures&) = default;
};

struct Node {
  std::string key;
  std::string text;
  int image = 8;
  int expanded_image = 8;
  bool submenu = false;
  std::string parent;  // empty for a first-level node
};

class TreeView : public QWidget {
  Q_OBJECT

 public:
  explicit TreeView(QWidget* parent = nullptr);

  Measures measures;

  void settitle(const std::string& text);
  // Adds a node, shown from the next load(). submenu is the sub-menu flag: nonzero for a
  // sub-menu. The parent is the node added last under the parent key; an empty key, or one
  // that names no node added before, makes a first-level node.
  void addnode(const std::string& key, const std::string& text, int image, int expanded_image, int submenu,
               const std::string& parent);
  // The font of the title (in bold) and of the nodes.
  void setfont(const std::string& name, int size);
  // Shows the title and the nodes with the measures in force, every sub-menu closed and the
  // first node current.
  void load();
  // Takes the measures in force and paints again.
  void refresh();
  void arrowup();
  void arrowdown();
  void arrowright();
  void arrowleft();
  // Chooses the current node, as Enter does: a sub-menu opens or closes, any other node
  // raises OptionSelected.
  void choose();

  // What the control holds and shows.
  const std::string& title() const { return title_; }
  const std::vector<Node>& nodes() const { return nodes_; }
  // The key of the current node; empty when there is none.
  std::string current_key() const;
  // The keys of the rows that show, top to bottom (the nodes inside closed sub-menus left out).
  std::vector<std::string> shown_keys() const;
  // True iff the first node of that key is an open sub-menu.
  bool is_open(const std::string& key) const;
  // The number of the image that the first node of that key shows now; -1 when none does.
  int shown_image(const std::string& key) const;
  // The widget that holds the nodes and takes the keyboard.
  QTreeWidget* tree() const { return tree_; }

 signals:
  void OptionSelected(const QString& key);
  void KeyPressed(int key_code);

 private:
  friend class NodeTree;
  // Handles a key press that reached the nodes; returns true iff the key was used up.
  bool key_pressed(int code);
  void apply_measures();
  void show_image(QTreeWidgetItem* item);
  void choose(QTreeWidgetItem* item);
  const Node* node_of(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* item_of(const std::string& key) const;

  std::string title_;
  std::vector<Node> nodes_;
  std::vector<QTreeWidgetItem*> items_;  // the shown item of each node, after load()
  std::optional<Measures> applied_;      // the measures that the widgets show
  QFont font_;
  QLabel* title_label_;
  QTreeWidget* tree_;
};

}  // namespace treeview
