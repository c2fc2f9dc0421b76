// The multi-column list of generated forms: items with a key (the item's tag, a text or a
// number) beside their text and column texts, icons from the shared image list, sorting
// by a column, and drag and drop of keys. The field value is the key of the selected item.
// Items are numbered from 1 in the order they show.
#pragma once

#include <QTreeWidget>
#include <string>

#include "platform/names/value.h"
#include "runtime/qvform/controls/cqvdatacontrol.h"

class QTreeWidgetItem;

class CQvListBox : public QTreeWidget, public CQVDataControl {
 public:
  explicit CQvListBox(forms::Container* parent);
  ~CQvListBox() override;

  names::Value qv_selected = std::string();
  bool qv_val_desc = false;
  int listcount = 0;
  std::string fontname = "MS Sans Serif";
  int fontsize = 9;
  // Drag and drop: whether items may be dragged from here and dropped here; after a drop,
  // the item dropped on (0 none) and the text dropped.
  bool dndsource = false;
  bool dnddest = false;
  int dropitem = 0;
  std::string dropdata;

  bool HasValue() const override { return true; }
  forms::Variant Value() const override;

  // The control protocol.
  void Init() override;
  void LoadOld() override;
  void LoadObj(int kind) override;
  bool ValidObj() override;
  void InitControl() override;
  void KeyPress(int key_code, int shift) override;
  void InteractiveChange() override;
  void GotFocus() override;
  void LostFocus() override;
  // Hooks of the generated controls.
  virtual void ColorForSelected(int event) { (void)event; }
  virtual void SelChange() {}
  // Runs after a drop, with dropitem and dropdata set.
  virtual void Drop() {}
  const names::Value& qv_oldvalue() const { return oldvalue_; }

  // Items.
  int AddData(const names::Value& key, const std::string& text, int icon = 0, int position = 0);
  QTreeWidgetItem* Add(const names::Value& key, const std::string& text, int icon = 0, int position = 0);
  QTreeWidgetItem* AddItem1(const names::Value& key, const std::string& text, int icon, int position);
  // The first item whose tag has the key's type and equals it (texts without their
  // trailing blanks); 0 for none.
  int find(const names::Value& key) const;
  void RemoveData(const names::Value& key);
  void Clear();
  bool SetValue(const names::Value& key);
  names::Value SetValidValue(const names::Value& key, const std::string& message);
  // The selected item's key (qv_selected takes it); an empty text with nothing selected.
  names::Value SelectedKey();
  names::Value GetValue() override;
  names::Value getSelectedItem() { return GetValue(); }
  std::string GetText(int item) const;
  names::Value GetNValue(int item, int column) const;
  void PictureQV(int item, const std::string& bitmap);
  void subItem(int item, int column, const std::string& text);
  void addColumn(int position, const std::string& caption, int width, int alignment);
  bool selected(int item) const;
  void select(int item);
  void newValue(const names::Value& key, const names::Value& new_key);
  int showicons() const { return showicons_; }
  void set_showicons(int value);
  int hideheaders() const { return isHeaderHidden() ? 1 : 0; }
  void set_hideheaders(int value) { setHeaderHidden(value == 1); }
  // The selected item's text; empty with nothing selected.
  std::string GetSelText() const;
  void columnclick(int column);
  void sort(int column);
  void setDragDrop(const names::Value& source, const names::Value& target);

  // Filling from a local table: one item per record, keyed by the key field's value and
  // shown with the description's (after an empty item when nulls are allowed; in
  // description order when sort is "sort").
  void AddDynData(const std::string& key_field, const std::string& description_field, const std::string& table,
                  const std::string& sort, bool allow_nulls);
  // The display text of a pair: key and description when qv_val_desc is on, else the
  // description.
  std::string ValAndDesc(const names::Value& key, const names::Value& description);
  names::Value AnyToString(const names::Value& value);
  // The description part of a display text that combines key and description.
  std::string ValAndDescToText(const names::Value& key, const std::string& text);
  names::Value EmptyValue(const std::string& field);
  // Empties the list and runs Init again, after which the generated control fills it.
  void Reload();

  // The drag and drop events, at points of the list in pixels.
  void OLEDragOver(const std::string& data, const QPoint& point);
  void OLEDragDrop(const std::string& data, const QPoint& point);
  // The dragged text: the tags of the selected items in item order, each with a line feed.
  std::string OLEStartDrag() const;

  // The item (from 1) at a point given in twips; 0 for none.
  int hit_test(int x_twips, int y_twips) const;
  // The drop-highlighted item; 0 none.
  int drop_highlight() const;

 protected:
  void startDrag(Qt::DropActions actions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;

 private:
  QTreeWidgetItem* item(int number) const;
  int number_of(const QTreeWidgetItem* item) const;
  void set_drop_highlight(QTreeWidgetItem* item);
  // A drag of text over the list, or its drop, while the list takes drops (dnddest): the
  // event accepted and the text and point handed to the handler as an event of the form;
  // otherwise the event refused.
  void take_drop(QDropEvent* event, void (CQvListBox::*handler)(const std::string&, const QPoint&));
  void keep_sorted();
  void apply_icon(QTreeWidgetItem* item);

  names::Value oldvalue_ = std::string();
  int showicons_ = 0;
  int sort_column_ = -1;
  bool programmatic_ = false;
  QTreeWidgetItem* drop_highlight_ = nullptr;
};

// Pixels of the list along an axis (0 across, 1 down) as twips, and back.
int convertpixelstotwips(int pixels, int axis);
int converttwipstopixels(int twips, int axis);
