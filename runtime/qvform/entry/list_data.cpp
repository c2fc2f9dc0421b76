/*
 * Keeps a list's visible items and the values behind them in step, and translates between the two.
 * The methods of ListDataControl forward to free functions that call back through the control, so
 * an override of AddItem1, ValAndDesc or SetValue also takes effect inside the shared procedures.
 * Adding runs from AddData through AddItem1 and ValAndDesc to AddItem and then stores the value;
 * looking up scans qv_data and moves ListIndex().
 */
#include "runtime/qvform/entry/list_data.h"

#include <algorithm>

#include "platform/values/text.h"
#include "platform/values/values.h"
#include "runtime/qvform/core/empty_values.h"
#include "runtime/qvform/entry/empty_value.h"
#include "startup/ground/errmw.h"

namespace {

names::Value trimmed(const names::Value& value) {
  if (const auto* t = std::get_if<std::string>(&value)) return values::rtrim(*t);
  return value;
}

names::Value from_values(const values::Value& value) {
  return std::visit([](const auto& v) { return names::Value(v); }, value);
}

// The number of characters of a UTF-8 text.
std::size_t characters(std::string_view text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): an accented letter stored
  // in two bytes counts once.
  return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

// The text without its first n characters.
std::string drop_characters(const std::string& text, std::size_t n) {
  std::size_t at = 0;
  // Stops at the end of the text, so an n larger than the text gives an empty result.
  for (; at < text.size() && n > 0; --n) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return text.substr(at);
}

std::string as_text(const names::Value& value) {
  if (const auto* t = std::get_if<std::string>(&value)) return *t;
  return names::to_text(value);
}

}  // namespace

bool same_list_value(const names::Value& a, const names::Value& b) { return trimmed(a) == trimmed(b); }

void ListDataControl::AddData(const names::Value& value, const names::Value& description, std::optional<int> index) {
  AddDataListCombo(value, description, index, *this);
}

void ListDataControl::AddItem1(const names::Value& value, const names::Value& description, int index) {
  IAddItem1(value, description, index, *this);
}

std::string ListDataControl::ValAndDesc(const names::Value& value, const names::Value& description) {
  const std::string text = as_text(IAnyToString(description));
  // With qv_val_desc on, value 3 and description "Open" give "3-Open"; IValAndDescToText depends
  // on exactly one separator character.
  return qv_val_desc ? as_text(IAnyToString(value)) + "-" + text : text;
}

std::string ListDataControl::ValAndDescToText(const names::Value& value, const std::string& item_text) {
  return IValAndDescToText(value, item_text, *this);
}

bool ListDataControl::SetValue(const names::Value& value) { return ISetValue(value, *this, true); }

names::Value ListDataControl::GetValue() { return IGetValue(*this); }

names::Value ListDataControl::EmptyValue(std::string_view field) { return IEmptyValue(field); }

void ListDataControl::Clear() {
  // Only the count goes to 0 here: qv_data keeps its old elements until the next AddDataListCombo
  // cuts them off.
  qv_data_items = 0;
  SetListIndex(0);
  ClearItems();
}

void AddDataListCombo(const names::Value& value, const names::Value& description, std::optional<int> index,
                      ListDataControl& control) {
  if (index && *index == 0) return;
  const int count = control.ListCount();
  // A negative index appends as an omitted one does, so that values and items stay paired.
  const int at = !index || *index < 0 || *index > count ? count + 1 : *index;
  // With 3 items, index 2 stays 2, while index 9 or none becomes 4 and is passed on as -1 to
  // append.
  control.AddItem1(value, description, at > count ? -1 : at);
  std::vector<names::Value>& data = control.qv_data;
  // Drops the initial placeholder and what Clear left behind, so that position at - 1 is the right
  // place for the insertion. This relies on qv_data_items matching the ListCount() read above.
  data.resize(control.qv_data_items);
  data.insert(data.begin() + (at - 1), value);
  control.qv_data_items += 1;
}

void IAddItem1(const names::Value& value, const names::Value& description, int index, ListDataControl& control) {
  // ListCount() + 1 lies outside the existing items, which AddItem takes as the end. The value is
  // not stored here; AddDataListCombo does that.
  control.AddItem(control.ValAndDesc(value, description), index > 0 ? index : control.ListCount() + 1);
}

void IRemoveData(const names::Value& value, ListDataControl& control) {
  for (int i = 1; i <= control.qv_data_items; ++i) {
    // Compares without trimming, unlike ISetValue: "A" does not remove a stored "A  ".
    if (control.qv_data[i - 1] != value) continue;
    control.RemoveItem(i);
    control.qv_data.erase(control.qv_data.begin() + (i - 1));
    control.qv_data_items -= 1;
    // Keeps at least one element, the same empty text as at creation; qv_data_items stays 0.
    if (control.qv_data.empty()) control.qv_data.emplace_back(std::string());
    return;
  }
}

void IReload(ListDataControl& control) {
  control.Clear();
  control.Init();
}

names::Value IAnyToString(const names::Value& value) {
  if (const auto* dt = std::get_if<values::DateTime>(&value)) return values::alltrim(values::datetime_to_text(*dt));
  if (const auto* d = std::get_if<values::Date>(&value)) return values::alltrim(values::date_to_text(*d));
  if (const auto* n = std::get_if<double>(&value)) return values::alltrim(values::number_to_text(*n, 14, 0));
  return value;
}

std::string IValAndDescToText(const names::Value& value, const std::string& item_text, ListDataControl& control) {
  if (!control.qv_val_desc) return item_text;
  // For value 12 and item "12-Open", 2 + 1 = 3 characters go and "Open" remains. Counting
  // characters instead of bytes keeps the cut right for accented codes.
  return drop_characters(item_text, characters(as_text(IAnyToString(value))) + 1);
}

bool ISetValue(const names::Value& value, ListDataControl& control, bool select) {
  // Recorded before the search, so qv_selected holds the wanted value even when no item matches.
  control.qv_selected = trimmed(value);
  // The smaller count keeps the placeholder of an empty list, or leftovers after Clear, from
  // matching.
  const int count = std::min<int>(control.ListCount(), static_cast<int>(control.qv_data.size()));
  for (int i = 1; i <= count; ++i) {
    if (trimmed(control.qv_data[i - 1]) != control.qv_selected) continue;
    if (select) control.SetListIndex(i);
    return true;
  }
  return false;
}

names::Value ISetValidValue(const names::Value& value, const std::string& message, ListDataControl& control) {
  if (control.SetValue(value)) return value;
  if (control.ListCount() == 0) return value;
  control.SetListIndex(1);
  if (!message.empty()) qv_errmw(message);
  return control.GetValue();
}

names::Value IGetValue(ListDataControl& control) {
  if (control.ListIndex() == 0) control.InitControl();
  // Read again, because InitControl may have selected an item.
  const int index = control.ListIndex();
  if (index > 0 && index <= static_cast<int>(control.qv_data.size())) {
    control.qv_selected = control.qv_data[index - 1];
    return control.qv_selected;
  }
  const std::optional<names::Value> old = control.OldValue();
  return from_values(NullFromTypeCode(names::type_letter(old ? *old : control.CurrentValue())));
}

std::string IGetText(int index, ListDataControl& control) {
  if (index < 1 || index > control.ListCount() || index > static_cast<int>(control.qv_data.size())) return control.Text();
  return control.ValAndDescToText(control.qv_data[index - 1], control.List(index));
}
