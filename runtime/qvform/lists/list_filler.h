// The list control as the list data procedures reach a list: adding a pair (key,
// description) adds an item keyed by the key with its display text.
#pragma once

#include "runtime/qvform/entry/list_data.h"

class CQvListBox;

class ListFiller : public ListDataControl {
 public:
  explicit ListFiller(CQvListBox& list);

  int ListCount() const override;
  int ListIndex() const override;
  void SetListIndex(int index) override;
  std::string List(int i) const override;
  std::string Text() const override;
  void AddItem(const std::string&, int) override {}
  void RemoveItem(int) override {}
  void ClearItems() override;
  void AddData(const names::Value& value, const names::Value& description, std::optional<int> index = {}) override;

 private:
  CQvListBox& list_;
};
