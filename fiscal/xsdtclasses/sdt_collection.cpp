/*
 * Keeps the repeated elements of a document in slots and tracks two figures: count_, the slot up
 * to which readers walk, and tope_, the present limit. Both add overloads and put go through
 * store, which grows slots and figures together. Removing leaves a hole instead of moving later
 * items, so a walk from 1 to count() must expect empty slots.
 */
#include "fiscal/xsdtclasses/sdt_collection.h"

#include "fiscal/xsdtclasses/writing.h"
#include "fiscal/xsdtclasses/xsdt.h"

namespace fiscal {

namespace {
constexpr int kSlotStep = 1000;
}

sdtCollection::sdtCollection() : tope_(kSlotStep) {}

sdtCollection::~sdtCollection() = default;

void sdtCollection::add(std::unique_ptr<xsdt> item) {
  if (item) item->_xmlname = _xmlname;
  store(count_ + 1, Slot(std::move(item)));
}

void sdtCollection::add(Scalar value) { store(count_ + 1, Slot(std::move(value))); }

// With tope_ at 1000, slot 1001 raises it to 2000, but slots_ grows only to 1001 entries.
void sdtCollection::store(int slot, Slot content) {
  while (slot > tope_) tope_ += kSlotStep;
  if (static_cast<size_t>(slot) > slots_.size()) slots_.resize(slot);
  slots_[slot - 1] = std::move(content);
  if (slot > count_) count_ = slot;
}

void sdtCollection::clear() {
  for (auto& slot : slots_) slot = std::monostate();
  count_ = 0;
}

void sdtCollection::remove(int slot) {
  // On an empty collection 0 stays 0, and the range check below returns.
  if (slot == 0) slot = count_;
  if (slot < 1 || slot > tope_) return;
  if (static_cast<size_t>(slot) <= slots_.size()) slots_[slot - 1] = std::monostate();
  if (slot == count_) --count_;
}

const Slot& sdtCollection::Item(int slot) const {
  static const Slot empty;
  if (slot < 1 || static_cast<size_t>(slot) > slots_.size()) return empty;
  return slots_[slot - 1];
}

xsdt* sdtCollection::object(int slot) const {
  const Slot& content = Item(slot);
  auto* item = std::get_if<std::unique_ptr<xsdt>>(&content);
  return item ? item->get() : nullptr;
}

void sdtCollection::put(int slot, Scalar value) {
  if (slot >= 1) store(slot, Slot(std::move(value)));
}

void sdtCollection::raise_count(int n) {
  if (n > _tope()) n = _tope();
  if (n > count_) count_ = n;
}

std::string sdtCollection::toString() const {
  std::string text, bad;
  return collection_text(*this, text, bad) ? text : std::string();
}

}  // namespace fiscal
