// CQvComboBox: a field whose value is chosen from a list. Each item text stands for a
// stored value kept beside the list (ListDataControl); the user picks a text, the form
// reads and writes the stored value. With qv_val_desc the item texts show the value, a
// hyphen and the description.
//
// Style 2 (the default) is a drop-down list searched by the platform as the user types;
// with qvincrementalsearch set the box becomes editable (Style 0) and searches its items
// itself: each typed character selects the first item that begins with the typed text and
// selects the rest of it, and a character that matches nothing is undone.
#pragma once

#include <QComboBox>
#include <optional>
#include <string>

#include "runtime/qvform/controls/cqvdatacontrol.h"
#include "runtime/qvform/entry/list_data.h"

class CQvComboBox : public QComboBox, public CQVDataControl, public ListDataControl {
 public:
  explicit CQvComboBox(forms::Container* parent);

  int Style = 2;
  bool qvincrementalsearch = false;

  // The platform's members.
  int ListCount() const override;
  int ListIndex() const override;
  void SetListIndex(int index) override;
  std::string List(int i) const override;
  std::string Text() const override;
  void AddItem(const std::string& text, int index) override;
  void RemoveItem(int i) override;
  void ClearItems() override;
  int SelStart() const;
  void SetSelStart(int start);
  int SelLength() const;
  void SetSelLength(int length);
  std::string SelText() const;
  bool HasValue() const override { return true; }
  // The displayed text.
  forms::Variant Value() const override;

  // The entry event: sets the style the search asks for and selects the whole text.
  bool When() override;
  // The box's own search of its items for the typed text; true when an item matched.
  bool SearchData(const std::string& typed);
  // LoadObj(2), then SetTabOrder().
  void Init() override;
  void InteractiveChange() override;
  // qv_ctrreadkey; the form's qv_ctrlkeyexit acts as Tab; no clipboard keys.
  void KeyPress(int key_code, int shift) override;
  // qv_oldvalue takes the selected item's stored value (unchanged with none selected).
  void LoadOld() override;
  // With an item selected: LoadOld() and the form's qv_is_updated false. With none, the old
  // value becomes the empty value of the stored values' type, so that any pick is a change.
  void LoadObj(int kind) override;
  // Selects the first item when the list has any.
  void InitControl() override;
  bool SetValue(const names::Value& value) override;
  names::Value SetValidValue(const names::Value& value, const std::string& message);
  names::Value GetValue() override;
  void GetSelected() override;
  void CutSelected() override {}
  void PutSelected() override {}
  void SelectAll() override {}
  void DelSelected() override {}
  // The description part of item i's text; Text() outside the list.
  std::string GetText(int i);
  // The stored value of item i; 0 outside the list.
  names::Value GetNValue(int i) const;
  names::Value AnyToString(const names::Value& value) const { return IAnyToString(value); }
  // The item's text (the box has one column).
  std::string ListText(int i) const { return List(i); }
  // The stored value of the first item whose text is the text (both without trailing
  // blanks); NullFromQvType(type_name, length) when none is.
  names::Value TextToVal(const std::string& text, const std::string& type_name, int length) const;
  // The text of the first item whose stored value is the value; empty when none.
  std::string ValToText(const names::Value& value) const;
  void RemoveData(const names::Value& value) { IRemoveData(value, *this); }
  void AddDynData(const std::string& code, const std::string& description, const std::string& table,
                  const std::string& sort, bool empty_item);
  void Reload() { IReload(*this); }

  std::optional<names::Value> OldValue() const override { return qv_oldvalue_; }
  const names::Value& qv_oldvalue() const { return qv_oldvalue_; }

 protected:
  std::string selected_text() const override { return SelText(); }

 private:
  void apply_style();
  names::Value qv_oldvalue_ = std::string();
};
