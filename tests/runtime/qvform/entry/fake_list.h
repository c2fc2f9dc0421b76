// A list without a window for the tests of the list data procedures: items in a vector,
// the selection a number.
#pragma once

#include <string>
#include <vector>

#include "runtime/qvform/entry/list_data.h"

class FakeList : public ListDataControl {
 public:
  std::vector<std::string> items;
  int index = 0;
  int init_controls = 0;
  bool select_on_init = false;

  int ListCount() const override { return static_cast<int>(items.size()); }
  int ListIndex() const override { return index; }
  void SetListIndex(int i) override { index = i; }
  std::string List(int i) const override { return items.at(i - 1); }
  std::string Text() const override { return index > 0 ? items.at(index - 1) : text; }
  void AddItem(const std::string& item, int at) override {
    items.insert(at >= 1 && at <= ListCount() ? items.begin() + (at - 1) : items.end(), item);
  }
  void RemoveItem(int i) override { items.erase(items.begin() + (i - 1)); }
  void ClearItems() override { items.clear(); }
  void InitControl() override {
    ++init_controls;
    if (select_on_init && !items.empty()) index = 1;
  }

  std::string text;
};
