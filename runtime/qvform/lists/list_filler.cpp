/*
 * Lets code that works on a generic list control fill and read a CQvListBox, holding only a
 * reference to it, so the list must outlive the filler.
 */
#include "runtime/qvform/lists/list_filler.h"

#include "runtime/qvform/lists/cqvlistbox.h"

ListFiller::ListFiller(CQvListBox& list) : list_(list) { qv_val_desc = list.qv_val_desc; }

int ListFiller::ListCount() const { return list_.listcount; }

// With several items selected, the lowest item number wins.
int ListFiller::ListIndex() const {
  for (int i = 1; i <= list_.listcount; ++i)
    if (list_.selected(i)) return i;
  return 0;
}

void ListFiller::SetListIndex(int index) { list_.select(index); }

std::string ListFiller::List(int i) const { return list_.GetText(i); }

std::string ListFiller::Text() const { return list_.GetSelText(); }

void ListFiller::ClearItems() { list_.Clear(); }

void ListFiller::AddData(const names::Value& value, const names::Value& description, std::optional<int> index) {
  list_.AddData(value, list_.ValAndDesc(value, description), 0, index.value_or(0));
}
