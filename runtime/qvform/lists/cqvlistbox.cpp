/*
 * Shows keyed rows in a flat tree widget and ties them to the form's control protocol. AddData and
 * Add both go through AddItem1, which stores the key and icon number in a ListItem; callers see
 * rows numbered from 1, with 0 for none. Changes made by the code run with programmatic_ set, so
 * that they don't count as the user's selection. Once a sort column is chosen, it is applied again
 * after a row is added or a cell is written, so row numbers can shift. A drag carries the selected
 * keys as text, and a drop ends in Drop with dropitem and dropdata filled.
 */
#include "runtime/qvform/lists/cqvlistbox.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QScreen>
#include <algorithm>

#include "platform/values/text.h"
#include "runtime/qvform/entry/empty_value.h"
#include "runtime/qvform/entry/list_data.h"
#include "runtime/qvform/entry/list_table.h"
#include "runtime/qvform/form/qvform.h"
#include "runtime/qvform/lists/list_filler.h"
#include "runtime/qvform/lists/qvimagelist.h"
#include "startup/ground/errmw.h"

namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kTwipsPerInch = 1440;

// An item with its key and its icon number.
class ListItem : public QTreeWidgetItem {
 public:
  names::Value tag = std::string();
  int icon = 0;

  // The list's own text order: the sort column's texts, without regard to case.
  bool operator<(const QTreeWidgetItem& other) const override {
    // An item outside a tree has no sort column to ask for and compares by its first text.
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
  }
};

// The cast is unchecked. It relies on the rows being the ListItem objects that AddItem1 creates; a
// plain QTreeWidgetItem in the list would make reading tag or icon invalid.
ListItem* as_item(QTreeWidgetItem* item) { return static_cast<ListItem*>(item); }
const ListItem* as_item(const QTreeWidgetItem* item) { return static_cast<const ListItem*>(item); }

// Strips spaces only, not tabs; a text of nothing but spaces becomes empty.
std::string trimmed_right(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

// Keys compare with the same type only; texts without their trailing blanks.
bool same_key(const names::Value& a, const names::Value& b) {
  // This check also makes std::get on b valid below. The number 1 and the text "1" are different
  // keys.
  if (a.index() != b.index()) return false;
  if (const auto* s = std::get_if<std::string>(&a)) return trimmed_right(*s) == trimmed_right(std::get<std::string>(b));
  return a == b;
}

forms::Variant to_variant(const names::Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  // Kinds other than text, number and logical travel as their text.
  return names::to_text(v);
}

// Axis 0 is horizontal, any other value vertical. Without a screen or a usable resolution the
// answer is 96, so the conversions below never divide by zero.
int dots_per_inch(int axis) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 96;
  const double dpi = axis == 0 ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
  return dpi > 0 ? static_cast<int>(dpi + 0.5) : 96;
}

}  // namespace

// The division drops the fraction: at 110 dots per inch, 7 pixels are 10080 / 110, which gives 91
// twips.
int convertpixelstotwips(int pixels, int axis) { return pixels * kTwipsPerInch / dots_per_inch(axis); }

// Adding half of 1440 rounds to the nearest pixel and makes up for the fraction lost in
// convertpixelstotwips. At 110 dots per inch, 91 twips give (10010 + 720) / 1440 = 7, the pixel
// count they came from; plain division would give 6.
int converttwipstopixels(int twips, int axis) {
  const int dpi = dots_per_inch(axis);
  return (twips * dpi + kTwipsPerInch / 2) / kTwipsPerInch;
}

CQvListBox::CQvListBox(forms::Container* parent)
    : QTreeWidget(parent->container_widget()), CQVDataControl(this, parent, "Olecontrol") {
  setColumnCount(1);
  // The empty caption marks the starting column as unused; addColumn looks for it.
  setHeaderLabels({QString()});
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragDropMode(QAbstractItemView::NoDragDrop);
  header()->setSectionsClickable(true);
  // Qt counts sections from 0, columnclick counts columns from 1.
  QObject::connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
    raise_event([this, section] { columnclick(section + 1); });
  });
  // Qt sends this signal for selection changes made by code as well; the flag keeps those from
  // being taken for the user's.
  QObject::connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!programmatic_) user_changed();
  });
  forms::Properties& p = properties();
  p.bind("listcount", listcount);
  p.bind("qv_val_desc", qv_val_desc);
  p.bind("fontname", fontname);
  p.bind("fontsize", fontsize);
  p.bind("dndsource", dndsource);
  p.bind("dnddest", dnddest);
  p.bind("dropitem", dropitem);
  p.bind("dropdata", dropdata);
  // Declared with a setter rather than bound, because a new value must also reach the icons of the
  // rows already in the list.
  p.declare(
      "showicons", [this] { return forms::Variant(double(showicons_)); },
      [this](const forms::Variant& v) { set_showicons(forms::to_int(v)); });
  p.declare(
      "hideheaders", [this] { return forms::Variant(double(hideheaders())); },
      [this](const forms::Variant& v) { set_hideheaders(forms::to_int(v)); });
}

CQvListBox::~CQvListBox() = default;

// Answers the topmost selected row's key, or empty text without a selection. With several rows
// selected this can differ from SelectedKey, which prefers the current row.
forms::Variant CQvListBox::Value() const {
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (topLevelItem(i)->isSelected()) return to_variant(as_item(topLevelItem(i))->tag);
  return std::string();
}

// A number out of range gives null. Callers count on this and pass the 0 of a failed find or
// hit_test straight in.
QTreeWidgetItem* CQvListBox::item(int number) const {
  return number >= 1 && number <= topLevelItemCount() ? topLevelItem(number - 1) : nullptr;
}

// Qt answers -1 for an item that is not a top-level row, so the added 1 turns that into 0 too.
int CQvListBox::number_of(const QTreeWidgetItem* it) const {
  return it ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(it)) + 1 : 0;
}

// The control protocol.

void CQvListBox::Init() {
  LoadObj(2);
  SetTabOrder();
  // A new QFont starts without bold, so the weight already set on the control is carried over.
  QFont f(QString::fromStdString(fontname), fontsize);
  f.setBold(font().bold());
  setFont(f);
  setHeaderHidden(false);
  // The selection does not show while the list has no focus.
  QPalette pal = palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Inactive, QPalette::Base));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Inactive, QPalette::Text));
  setPalette(pal);
}

// The value to compare with later is the topmost selected key; without a selection it is the first
// row's key, and in an empty list empty text.
void CQvListBox::LoadOld() {
  oldvalue_ = std::string();
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (topLevelItem(i)->isSelected()) {
      oldvalue_ = as_item(topLevelItem(i))->tag;
      return;
    }
  if (topLevelItemCount() > 0) oldvalue_ = as_item(topLevelItem(0))->tag;
}

// An empty list leaves both the old value and the form's qv_is_updated as they were.
void CQvListBox::LoadObj(int) {
  if (topLevelItemCount() == 0) return;
  LoadOld();
  if (QVForm* f = thisform()) f->qv_is_updated = false;
}

// The list never refuses its value; validation is only the moment at which it is written.
bool CQvListBox::ValidObj() {
  WriteObj("");
  return true;
}

// Goes through select, so the initial choice is not reported as a user's change.
void CQvListBox::InitControl() {
  if (topLevelItemCount() > 0) select(1);
}

void CQvListBox::KeyPress(int key_code, int) {
  QVForm* f = thisform();
  if (f == nullptr) return;
  // Stored before doenter or close runs, so both can read the key that caused them.
  f->qv_ctrreadkey = key_code;
  if (key_code == kEnter) {
    if (f->methods().has("doenter")) f->methods().call("doenter");
  } else if (key_code == kEscape) {
    // As the close box: the form asks its record-exit question first.
    NoDefault();
    f->close();
  }
}

void CQvListBox::InteractiveChange() {
  LoadLocalVar();
  // same_key also answers false for keys of different types, so the type test comes first: only a
  // different key of the same type marks the control and the form as modified. Refresh and
  // SelChange run in either case.
  if (qv_selected.index() == oldvalue_.index() && !same_key(qv_selected, oldvalue_)) {
    qv_field_saved = false;
    qv_ctrl_modif = true;
    if (QVForm* f = thisform()) f->qv_is_updated = true;
  }
  Refresh();
  SelChange();
}

void CQvListBox::GotFocus() {
  ColorForSelected(1);
  CQVDataControl::GotFocus();
}

void CQvListBox::LostFocus() {
  ColorForSelected(2);
  CQVDataControl::LostFocus();
}

// Items.

QTreeWidgetItem* CQvListBox::AddItem1(const names::Value& key, const std::string& text, int icon, int position) {
  // The tree owns the item once it is added; the pointer returned is valid until the row is
  // removed or the list is cleared.
  auto* added = new ListItem;
  added->tag = key;
  added->icon = icon;
  added->setText(0, QString::fromStdString(text));
  programmatic_ = true;
  // Position counts from 1; 0 or a number past the end appends. With a sort column active,
  // keep_sorted then decides the place instead.
  if (position < 1 || position > topLevelItemCount())
    addTopLevelItem(added);
  else
    insertTopLevelItem(position - 1, added);
  programmatic_ = false;
  apply_icon(added);
  keep_sorted();
  listcount = topLevelItemCount();
  return added;
}

// The number is taken after sorting, so it is the row's real place, but only until another row is
// added, removed or sorted before it.
int CQvListBox::AddData(const names::Value& key, const std::string& text, int icon, int position) {
  return number_of(AddItem1(key, text, icon, position));
}

QTreeWidgetItem* CQvListBox::Add(const names::Value& key, const std::string& text, int icon, int position) {
  return AddItem1(key, text, icon, position);
}

// With duplicate keys the topmost row wins, so RemoveData and newValue also act on that row alone.
int CQvListBox::find(const names::Value& key) const {
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (same_key(as_item(topLevelItem(i))->tag, key)) return i + 1;
  return 0;
}

void CQvListBox::RemoveData(const names::Value& key) {
  QTreeWidgetItem* gone = item(find(key));
  if (gone == nullptr) return;
  // The highlight pointer must go before the item does; otherwise the next set_drop_highlight
  // would touch a deleted row.
  if (gone == drop_highlight_) drop_highlight_ = nullptr;
  programmatic_ = true;
  delete gone;
  programmatic_ = false;
  listcount = topLevelItemCount();
}

// Removes the rows only: the columns and the chosen sort column stay. The highlight is forgotten
// first because its row is about to be deleted.
void CQvListBox::Clear() {
  drop_highlight_ = nullptr;
  programmatic_ = true;
  clear();
  programmatic_ = false;
  listcount = 0;
}

// Only tests whether the key is in the list; the selection does not move.
bool CQvListBox::SetValue(const names::Value& key) { return find(key) != 0; }

// An empty list has nothing to check against, so the key is accepted. Otherwise an unknown key is
// replaced by the selected one, or by empty text when no row is selected.
names::Value CQvListBox::SetValidValue(const names::Value& key, const std::string& message) {
  if (SetValue(key) || topLevelItemCount() == 0) return key;
  if (!message.empty()) qv_errmw(message);
  return SelectedKey();
}

names::Value CQvListBox::GetValue() { return SelectedKey(); }

// Several rows can be selected at once, so the current row is preferred and the topmost selected
// one is the fallback. The key found is also stored in qv_selected; without a selection
// qv_selected keeps its earlier value.
names::Value CQvListBox::SelectedKey() {
  QTreeWidgetItem* chosen = currentItem();
  if (chosen == nullptr || !chosen->isSelected()) {
    chosen = nullptr;
    for (int i = 0; i < topLevelItemCount() && chosen == nullptr; ++i)
      if (topLevelItem(i)->isSelected()) chosen = topLevelItem(i);
  }
  if (chosen == nullptr) return std::string();
  qv_selected = as_item(chosen)->tag;
  return qv_selected;
}

std::string CQvListBox::GetText(int number) const {
  const QTreeWidgetItem* it = number <= listcount ? item(number) : nullptr;
  return it ? it->text(0).toStdString() : std::string();
}

// A missing row gives the number 0, not empty text. Column 0 or less gives the key; column 1 is
// the second column shown, the same numbering that subItem writes with.
names::Value CQvListBox::GetNValue(int number, int column) const {
  const QTreeWidgetItem* it = item(number);
  if (it == nullptr) return 0.0;
  if (column <= 0) return as_item(it)->tag;
  return it->text(column).toStdString();
}

void CQvListBox::PictureQV(int number, const std::string& bitmap) {
  QTreeWidgetItem* it = number <= listcount ? item(number) : nullptr;
  if (it) it->setIcon(0, QIcon(QString::fromStdString(bitmap)));
}

// Column 0 is refused because its text comes with the row itself. Missing columns are made on
// demand: column 3 in a list of two columns makes four. Sorting at the end can move the row, so
// the same number may mean another row after the call.
void CQvListBox::subItem(int number, int column, const std::string& text) {
  QTreeWidgetItem* it = item(number);
  if (it == nullptr || column < 1) return;
  if (column >= columnCount()) setColumnCount(column + 1);
  it->setText(column, QString::fromStdString(text));
  keep_sorted();
}

// Inserts a column at a position counted from 1 and moves the later ones right, with their
// captions, alignments, widths and cell texts.
void CQvListBox::addColumn(int position, const std::string& caption, int width, int alignment) {
  // The list starts with one column of no caption, which the first column added takes.
  const bool first = columnCount() == 1 && headerItem()->text(0).isEmpty() && position <= 1;
  int column = position - 1;
  if (!first) {
    // Clamped against the count before it grows, so a position past the end appends: 9 in a list
    // of two columns becomes index 2.
    column = std::clamp(column, 0, columnCount());
    setColumnCount(columnCount() + 1);
    // Runs from the right so that each column is copied before it is overwritten. Inserting at
    // index 1 among columns 0 to 2 copies 2 to 3, then 1 to 2.
    for (int c = columnCount() - 1; c > column; --c) {
      headerItem()->setText(c, headerItem()->text(c - 1));
      headerItem()->setTextAlignment(c, headerItem()->textAlignment(c - 1));
      setColumnWidth(c, columnWidth(c - 1));
      for (int i = 0; i < topLevelItemCount(); ++i) {
        topLevelItem(i)->setText(c, topLevelItem(i)->text(c - 1));
        topLevelItem(i)->setTextAlignment(c, topLevelItem(i)->textAlignment(c - 1));
      }
    }
    // The shift leaves the old texts behind in the new column's place.
    for (int i = 0; i < topLevelItemCount(); ++i) topLevelItem(i)->setText(column, QString());
  } else {
    column = 0;
  }
  // The first column is left-aligned whatever the caller asks for.
  const int align = column == 0 ? 0 : alignment;
  const Qt::Alignment qt_align = align == 1 ? Qt::AlignRight : align == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  headerItem()->setText(column, QString::fromStdString(caption));
  headerItem()->setTextAlignment(column, qt_align | Qt::AlignVCenter);
  for (int i = 0; i < topLevelItemCount(); ++i) topLevelItem(i)->setTextAlignment(column, qt_align | Qt::AlignVCenter);
  // A width of 0 or less keeps the present width.
  if (width > 0) setColumnWidth(column, width);
}

bool CQvListBox::selected(int number) const {
  const QTreeWidgetItem* it = item(number);
  return it && it->isSelected();
}

// The old selection is cleared first, since the list allows several selected rows. A number out of
// range changes nothing, not even that selection.
void CQvListBox::select(int number) {
  QTreeWidgetItem* it = item(number);
  if (it == nullptr) return;
  programmatic_ = true;
  clearSelection();
  setCurrentItem(it);
  it->setSelected(true);
  programmatic_ = false;
}

// Replaces the key in place: the row's text, selection and position stay. An unknown key is
// ignored.
void CQvListBox::newValue(const names::Value& key, const names::Value& new_key) {
  if (QTreeWidgetItem* it = item(find(key))) as_item(it)->tag = new_key;
}

void CQvListBox::set_showicons(int value) {
  showicons_ = value;
  for (int i = 0; i < topLevelItemCount(); ++i) apply_icon(topLevelItem(i));
}

void CQvListBox::apply_icon(QTreeWidgetItem* it) {
  const QvImageList* images = qvimagelist().get();
  if (showicons_ != 1 || images == nullptr) return;
  // Icon numbers count from 1 into smallicons; 0, the default, and numbers past the end leave the
  // row's icon untouched.
  const int n = as_item(it)->icon;
  if (n >= 1 && n <= static_cast<int>(images->smallicons.size()))
    it->setIcon(0, images->smallicons[static_cast<std::size_t>(n - 1)]);
}

// Chooses the row as SelectedKey does, but leaves qv_selected alone. The empty check comes first
// because front() needs at least one item.
std::string CQvListBox::GetSelText() const {
  if (selectedItems().isEmpty()) return std::string();
  const QTreeWidgetItem* chosen =
      currentItem() && currentItem()->isSelected() ? currentItem() : selectedItems().front();
  return chosen->text(0).toStdString();
}

void CQvListBox::columnclick(int column) { sort(column); }

// Turns the column number into Qt's index from 0: column 3 is stored as 2, and 0 or less means the
// first column. The choice persists, so rows added later are placed by it.
void CQvListBox::sort(int column) {
  sort_column_ = std::max(column - 1, 0);
  keep_sorted();
}

void CQvListBox::keep_sorted() {
  // A negative value means that no sort was asked for, and rows keep the order in which they were
  // placed.
  if (sort_column_ < 0) return;
  programmatic_ = true;
  // This also sets the widget's sort column, which ListItem's comparison reads.
  sortItems(sort_column_, Qt::AscendingOrder);
  programmatic_ = false;
}

// An empty or null value switches its side off; with only a source given, the list can be dragged
// from but takes no drops.
void CQvListBox::setDragDrop(const names::Value& source, const names::Value& target) {
  dndsource = !names::is_empty(source) && !std::holds_alternative<names::Null>(source);
  dnddest = !names::is_empty(target) && !std::holds_alternative<names::Null>(target);
  setDragEnabled(dndsource);
  setAcceptDrops(dnddest);
  viewport()->setAcceptDrops(dnddest);
  setDragDropMode(dndsource && dnddest ? QAbstractItemView::DragDrop
                  : dndsource           ? QAbstractItemView::DragOnly
                  : dnddest             ? QAbstractItemView::DropOnly
                                        : QAbstractItemView::NoDragDrop);
}

// Drag and drop.

int CQvListBox::hit_test(int x_twips, int y_twips) const {
  const QPoint at(converttwipstopixels(x_twips, 0), converttwipstopixels(y_twips, 1));
  return number_of(itemAt(at));
}

int CQvListBox::drop_highlight() const { return number_of(drop_highlight_); }

void CQvListBox::set_drop_highlight(QTreeWidgetItem* it) {
  // Move events repeat over the same row; this spares repainting it each time.
  if (drop_highlight_ == it) return;
  const QBrush none;
  // An empty brush gives the row its normal background back before the next one is coloured.
  if (drop_highlight_)
    for (int c = 0; c < columnCount(); ++c) drop_highlight_->setBackground(c, none);
  drop_highlight_ = it;
  if (drop_highlight_)
    for (int c = 0; c < columnCount(); ++c) drop_highlight_->setBackground(c, palette().brush(QPalette::Midlight));
}

void CQvListBox::OLEDragOver(const std::string&, const QPoint& point) {
  if (!dnddest) return;
  // Between rows or below the last one the earlier highlight stays.
  if (QTreeWidgetItem* it = item(hit_test(convertpixelstotwips(point.x(), 0), convertpixelstotwips(point.y(), 1))))
    set_drop_highlight(it);
}

void CQvListBox::OLEDragDrop(const std::string& data, const QPoint& point) {
  if (!dnddest) return;
  const int hit = hit_test(convertpixelstotwips(point.x(), 0), convertpixelstotwips(point.y(), 1));
  if (hit != 0) set_drop_highlight(nullptr);
  // Drop takes no arguments, so both properties must be filled before it runs. It is called for a
  // drop beside the rows too, with dropitem 0.
  dropitem = hit;
  dropdata = data;
  Drop();
}

// Each selected key is followed by a line break, the last one included, in the order of the rows.
// Only a list without a selection gives an empty text, which startDrag takes as nothing to drag.
std::string CQvListBox::OLEStartDrag() const {
  std::string data;
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (topLevelItem(i)->isSelected()) data += names::to_text(as_item(topLevelItem(i))->tag) + "\n";
  return data;
}

void CQvListBox::startDrag(Qt::DropActions) {
  if (!dndsource) return;
  const std::string data = OLEStartDrag();
  if (data.empty()) return;
  auto* mime = new QMimeData;
  mime->setText(QString::fromStdString(data));
  // Qt takes over both objects: the drag owns its data and is itself deleted by Qt after the drop.
  // No row is removed here, even when the target chose to move.
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void CQvListBox::dragEnterEvent(QDragEnterEvent* event) {
  if (dnddest && event->mimeData()->hasText())
    event->acceptProposedAction();
  else
    event->ignore();
}

// Shared by moving and dropping, which differ only in the handler called. The text and the
// position are copied out of the event first; data is captured by reference, so raise_event has to
// run the handler before it returns.
void CQvListBox::take_drop(QDropEvent* event, void (CQvListBox::*handler)(const std::string&, const QPoint&)) {
  if (!dnddest || !event->mimeData()->hasText()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  const std::string data = event->mimeData()->text().toStdString();
  const QPoint at = event->position().toPoint();
  raise_event([this, handler, &data, at] { (this->*handler)(data, at); });
}

void CQvListBox::dragMoveEvent(QDragMoveEvent* event) { take_drop(event, &CQvListBox::OLEDragOver); }

void CQvListBox::dragLeaveEvent(QDragLeaveEvent* event) {
  // The pointer left without dropping, so no OLEDragDrop will come to remove the highlight.
  set_drop_highlight(nullptr);
  QTreeWidget::dragLeaveEvent(event);
}

void CQvListBox::dropEvent(QDropEvent* event) { take_drop(event, &CQvListBox::OLEDragDrop); }

// Filling from tables.

void CQvListBox::AddDynData(const std::string& key_field, const std::string& description_field,
                            const std::string& table, const std::string& sort, bool allow_nulls) {
  ListFiller filler(*this);
  IAddDynData(key_field, description_field, table, sort, allow_nulls, filler);
}

// With qv_val_desc set, the key text "10" and the description "Norte" show as "10-Norte";
// otherwise only the description shows.
std::string CQvListBox::ValAndDesc(const names::Value& key, const names::Value& description) {
  if (qv_val_desc) return names::to_text(AnyToString(key)) + "-" + names::to_text(AnyToString(description));
  return names::to_text(AnyToString(description));
}

names::Value CQvListBox::AnyToString(const names::Value& value) { return IAnyToString(value); }

std::string CQvListBox::ValAndDescToText(const names::Value& key, const std::string& text) {
  ListFiller filler(*this);
  return IValAndDescToText(key, text, filler);
}

names::Value CQvListBox::EmptyValue(const std::string& field) { return IEmptyValue(field); }

// The sort column outlives Clear, so rows added after a reload are sorted as before.
void CQvListBox::Reload() {
  Clear();
  Init();
}
