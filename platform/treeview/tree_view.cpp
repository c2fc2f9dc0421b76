/*
 * Shows a flat list of nodes as a tree widget and turns keys and double clicks into moves,
 * openings and signals. addnode() just appends to nodes_; load() builds the items anew, with
 * items_ in the same order as nodes_, and stores in each item its node's index, by which node_of()
 * finds the way back. Key presses go from NodeTree to key_pressed(), which moves, chooses or
 * raises KeyPressed. Callers change the public measures freely; apply_measures() carries them to
 * the widgets and keeps a copy in applied_ for refresh() to compare.
 */
#include "platform/treeview/tree_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_map>

#include "platform/treeview/key_codes.h"
#include "platform/treeview/node_images.h"

namespace treeview {

namespace {

constexpr int kNodeRole = Qt::UserRole;  // an item's node number

// Rows of the height that the measures give.
class RowDelegate : public QStyledItemDelegate {
 public:
  RowDelegate(const Measures& measures, QObject* parent) : QStyledItemDelegate(parent), measures_(measures) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(1, measures_.heightoption));
    return size;
  }

 private:
  // A reference to the view's own measures, so a changed row height is seen the next time Qt asks
  // for a size.
  const Measures& measures_;
};

}  // namespace

// The nodes' widget: hands every key press to its tree view first.
class NodeTree : public QTreeWidget {
 public:
  NodeTree(TreeView& owner) : QTreeWidget(&owner), owner_(owner) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // A slot called from key_pressed() may delete the view and this widget with it; the base class
    // must not be called then.
    QPointer<NodeTree> alive(this);
    if (owner_.key_pressed(key_code(*event))) return;
    if (alive) QTreeWidget::keyPressEvent(event);
  }

 private:
  TreeView& owner_;
};

TreeView::TreeView(QWidget* parent) : QWidget(parent) {
  setObjectName("qvtviewobject");
  title_label_ = new QLabel(this);
  title_label_->setObjectName("title");
  tree_ = new NodeTree(*this);
  tree_->setObjectName("nodes");
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  tree_->setUniformRowHeights(true);
  // The double-click handler below opens and closes sub-menus through choose(); Qt's own toggle as
  // well would undo it.
  tree_->setExpandsOnDoubleClick(false);
  tree_->setFrameShape(QFrame::NoFrame);
  // setItemDelegate() takes no ownership, so the tree is made the delegate's parent to delete it.
  tree_->setItemDelegate(new RowDelegate(measures, tree_));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_label_);
  layout->addWidget(tree_, 1);
  // Focus given to the control goes to the nodes, where key presses are read.
  setFocusProxy(tree_);
  setAutoFillBackground(true);

  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
    // Made current first, so that a slot of OptionSelected that asks current_key() gets the chosen
    // node.
    tree_->setCurrentItem(item);
    choose(item);
  });
  // Images follow these two signals, so mouse, arrow keys and choose() need no image code of their
  // own.
  connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { show_image(item); });
  connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { show_image(item); });
  apply_measures();
}

void TreeView::settitle(const std::string& text) {
  title_ = text;
  title_label_->setText(QString::fromStdString(text));
}

void TreeView::addnode(const std::string& key, const std::string& text, int image, int expanded_image, int submenu,
                       const std::string& parent) {
  nodes_.push_back({key, text, image, expanded_image, submenu != 0, parent});
}

void TreeView::setfont(const std::string& name, int size) {
  font_ = QFont(QString::fromStdString(name));
  // A size of 0 or less leaves the font at its default size.
  if (size > 0) font_.setPointSize(size);
  tree_->setFont(font_);
  QFont bold = font_;
  bold.setBold(true);
  title_label_->setFont(bold);
}

void TreeView::load() {
  // This deletes the items that items_ points to, so items_ must be emptied with it.
  tree_->clear();
  items_.clear();
  std::unordered_map<std::string, QTreeWidgetItem*> last_of_key;  // the item added last under each key
  for (std::size_t n = 0; n < nodes_.size(); ++n) {
    const Node& node = nodes_[n];
    QTreeWidgetItem* parent = nullptr;
    // Parents are looked up among the nodes already placed, so a node must be added after its
    // parent. With two nodes of key "A" before it, a child of "A" goes under the second.
    if (!node.parent.empty())
      if (const auto it = last_of_key.find(node.parent); it != last_of_key.end()) parent = it->second;
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, QString::fromStdString(node.text));
    item->setData(0, kNodeRole, static_cast<int>(n));
    // A sub-menu shows its opening mark even when it has no children.
    if (node.submenu) item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    items_.push_back(item);
    last_of_key[node.key] = item;
  }
  tree_->collapseAll();
  // New items have had no expand or collapse signal yet, so their first image is set here.
  for (QTreeWidgetItem* item : items_) show_image(item);
  if (tree_->topLevelItemCount() > 0) tree_->setCurrentItem(tree_->topLevelItem(0));
  apply_measures();
}

void TreeView::refresh() {
  if (applied_ != measures) apply_measures();
  update();
}

void TreeView::apply_measures() {
  const Measures& m = measures;
  applied_ = m;
  QPalette colours = palette();
  for (const auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase})
    colours.setColor(role, m.backcolor);
  for (const auto role : {QPalette::WindowText, QPalette::Text}) colours.setColor(role, m.forecolor);
  setPalette(colours);
  tree_->setPalette(colours);
  title_label_->setPalette(colours);

  // The cast holds because the constructor installs this layout before its call to
  // apply_measures().
  auto* box = static_cast<QVBoxLayout*>(layout());
  box->setContentsMargins(m.xmargin, m.ymargin, m.xmargin, m.ymargin);
  box->setSpacing(std::max(0, m.offsetfirstoption));
  title_label_->setFixedHeight(std::max(0, m.heighttitle));
  tree_->setIndentation(std::max(0, m.offsetoption));
  // The image is 4 pixels narrower than the text's displacement, at least 8, and at most the row
  // height less 2. The default measures give 16; a row height of 12 gives 10. The inner max keeps
  // the upper limit from falling below 8, as std::clamp requires.
  const int image = std::clamp(m.textdisplacement - 4, 8, std::max(8, m.heightoption - 2));
  tree_->setIconSize(QSize(image, image));
  // Lays the rows out again, so that they take the delegate's new height.
  tree_->doItemsLayout();
}

void TreeView::show_image(QTreeWidgetItem* item) {
  const Node* node = node_of(item);
  if (!node) return;
  const int number = item->isExpanded() ? node->expanded_image : node->image;
  // Drawn at 32 pixels for QIcon to scale down to the icon size, which is 16 with the default
  // measures.
  item->setIcon(0, QIcon(node_image(number, 32)));
}

// The pointer leads into nodes_, so it holds until the next addnode(), which may move the nodes.
const Node* TreeView::node_of(const QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  const int n = item->data(0, kNodeRole).toInt();
  return n >= 0 && n < static_cast<int>(nodes_.size()) ? &nodes_[n] : nullptr;
}

QTreeWidgetItem* TreeView::item_of(const std::string& key) const {
  // The loop is bounded by items_, since nodes added after the last load() have no item yet. Of
  // several nodes with the key, the first is found.
  for (std::size_t n = 0; n < items_.size(); ++n)
    if (nodes_[n].key == key) return items_[n];
  return nullptr;
}

void TreeView::arrowup() {
  QTreeWidgetItem* current = tree_->currentItem();
  // itemAbove() steps through the rows that show, whatever their level; on the top row it gives
  // null and the current node stays.
  if (QTreeWidgetItem* above = current ? tree_->itemAbove(current) : nullptr) tree_->setCurrentItem(above);
}

void TreeView::arrowdown() {
  QTreeWidgetItem* current = tree_->currentItem();
  if (QTreeWidgetItem* below = current ? tree_->itemBelow(current) : nullptr) tree_->setCurrentItem(below);
}

void TreeView::arrowright() {
  QTreeWidgetItem* current = tree_->currentItem();
  // A node without children, an empty sub-menu among them, ignores the key. Otherwise a first
  // press opens it and a second goes to its first child.
  if (!current || current->childCount() == 0) return;
  if (!current->isExpanded())
    current->setExpanded(true);
  else
    tree_->setCurrentItem(current->child(0));
}

void TreeView::arrowleft() {
  QTreeWidgetItem* current = tree_->currentItem();
  if (!current) return;
  // A closed first-level node has no parent to go to, so it stays current.
  if (current->isExpanded())
    current->setExpanded(false);
  else if (current->parent())
    tree_->setCurrentItem(current->parent());
}

void TreeView::choose() { choose(tree_->currentItem()); }

void TreeView::choose(QTreeWidgetItem* item) {
  const Node* node = node_of(item);
  // Also covers a null item, as when Enter is pressed in an empty tree.
  if (!node) return;
  if (node->submenu)
    item->setExpanded(!item->isExpanded());
  else
    emit OptionSelected(QString::fromStdString(node->key));
}

bool TreeView::key_pressed(int code) {
  switch (code) {
    case code::kUp: arrowup(); return true;
    case code::kDown: arrowdown(); return true;
    case code::kRight: arrowright(); return true;
    case code::kLeft: arrowleft(); return true;
    case code::kEnter: choose(); return true;
    // No signal is raised for a key without a code; the tree widget handles it itself.
    case code::kNone: return false;
    default: {
      QPointer<TreeView> alive(this);
      emit KeyPressed(code);
      // True here means that a slot deleted the view, which stops NodeTree from going on.
      // Otherwise the key counts as unused, and the tree widget takes it after the signal.
      return !alive;
    }
  }
}

std::string TreeView::current_key() const {
  const Node* node = node_of(tree_->currentItem());
  return node ? node->key : std::string();
}

std::vector<std::string> TreeView::shown_keys() const {
  std::vector<std::string> keys;
  // Starts at the first row and follows itemBelow(), which passes over the children of closed
  // nodes; an empty tree gives an empty list.
  for (QTreeWidgetItem* item = tree_->topLevelItem(0); item; item = tree_->itemBelow(item))
    if (const Node* node = node_of(item)) keys.push_back(node->key);
  return keys;
}

bool TreeView::is_open(const std::string& key) const {
  const QTreeWidgetItem* item = item_of(key);
  return item && item->isExpanded();
}

int TreeView::shown_image(const std::string& key) const {
  const QTreeWidgetItem* item = item_of(key);
  const Node* node = node_of(item);
  // node_of() gives null for a null item, so past this check item can be used.
  if (!node) return -1;
  return item->isExpanded() ? node->expanded_image : node->image;
}

}  // namespace treeview
