// The data of a combo box or list control: each item the user sees stands for a value (a
// code) kept beside the list, element i of qv_data paired with item i. The procedures
// below do the work that the combo box and the list control share; each reaches the
// control only through ListDataControl.
//
// Invariant: qv_data_items equals ListCount(), and qv_data[i - 1] is the value of item i
// (items count from 1; ListIndex() 0 means no item is selected).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/names/value.h"

class ListDataControl {
 public:
  virtual ~ListDataControl() = default;

  std::vector<names::Value> qv_data{std::string()};
  int qv_data_items = 0;
  names::Value qv_selected = std::string();
  bool qv_val_desc = false;

  // The platform's members of a list.
  virtual int ListCount() const = 0;
  virtual int ListIndex() const = 0;
  virtual void SetListIndex(int index) = 0;
  // The text of item i (1 to ListCount()).
  virtual std::string List(int i) const = 0;
  // The displayed text.
  virtual std::string Text() const = 0;
  // Inserts the item text before item index (1 to ListCount()); at the end for any other index.
  virtual void AddItem(const std::string& text, int index) = 0;
  virtual void RemoveItem(int i) = 0;
  // Empties the list itself (the platform's clearing of the items).
  virtual void ClearItems() = 0;

  // The control's methods, in their standard form; a control overrides what it does differently.
  virtual void AddData(const names::Value& value, const names::Value& description, std::optional<int> index = {});
  virtual void AddItem1(const names::Value& value, const names::Value& description, int index);
  virtual std::string ValAndDesc(const names::Value& value, const names::Value& description);
  virtual std::string ValAndDescToText(const names::Value& value, const std::string& item_text);
  virtual bool SetValue(const names::Value& value);
  virtual names::Value GetValue();
  // Runs when GetValue finds nothing selected; may select a default.
  virtual void InitControl() {}
  virtual names::Value EmptyValue(std::string_view field);
  // Fills the list as at creation.
  virtual void Init() {}
  virtual void Clear();
  // The control's old value, when the control keeps one.
  virtual std::optional<names::Value> OldValue() const { return std::nullopt; }
  // The control's current value (the displayed one), for the type of an empty answer.
  virtual names::Value CurrentValue() const { return Text(); }
};

// Adds a pair. Without an index: at the end. Index 0: nothing. An index past ListCount(),
// or below 0: at the end. Otherwise the item goes before item index and the values from
// index on move down by one.
void AddDataListCombo(const names::Value& value, const names::Value& description, std::optional<int> index,
                      ListDataControl& control);
// Adds only the item text ValAndDesc(value, description): at the index when it is above 0,
// at the end otherwise.
void IAddItem1(const names::Value& value, const names::Value& description, int index, ListDataControl& control);
// Removes the first pair whose value has the type of value and equals it exactly.
void IRemoveData(const names::Value& value, ListDataControl& control);
// Clear() then Init().
void IReload(ListDataControl& control);
// A date-time or date as its text form, a number as its text 14 wide with no decimals
// (rounded half away from zero), each without surrounding blanks; any other value unchanged.
names::Value IAnyToString(const names::Value& value);
// The item text without its leading code and hyphen when qv_val_desc is on (as many
// characters as IAnyToString gives for the value, plus one); otherwise the item text.
std::string IValAndDescToText(const names::Value& value, const std::string& item_text, ListDataControl& control);
// qv_selected takes the value (a text without trailing blanks); the first item whose value
// has the same type and is equal (texts without trailing blanks) is selected when select is
// true. False when none matches (the selection is unchanged).
bool ISetValue(const names::Value& value, ListDataControl& control, bool select);
// The value when SetValue matches it or the list is empty; otherwise selects the first
// item, shows message (when not empty) in the error box, and answers GetValue().
names::Value ISetValidValue(const names::Value& value, const std::string& message, ListDataControl& control);
// The selected item's value (recorded in qv_selected), InitControl() running first when
// nothing is selected; with still nothing selected, the empty value of the type of the old
// value (or of the current value when the control keeps none).
names::Value IGetValue(ListDataControl& control);
// For an index from 1 to ListCount(): ValAndDescToText of the item's value and text;
// otherwise Text().
std::string IGetText(int index, ListDataControl& control);

// Texts compared as the list compares them: same type and exactly equal, texts without
// trailing blanks.
bool same_list_value(const names::Value& a, const names::Value& b);
