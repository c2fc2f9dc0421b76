#include "fiscal/xsdtclasses/sdt_collection.h"

#include "fiscal/xsdtclasses/xsdt.h"
#include "fiscal/xsdtclasses/writing.h"

namespace fiscal {

namespace {
constexpr int kSlotStep = 1000;
}

sdtCollection::sdtCollection() : slots_(kSlotStep) {}

sdtCollection::~sdtCollection() = default;

void sdtCollection::add(std::unique_ptr<xsdt> item) {
  if (item) item->_xmlname = _xmlname;
  ++count_;
  if (count_ > _tope()) slots_.resize(slots_.size() + kSlotStep);
  slots_[count_ - 1] = std::move(item);
}

void sdtCollection::add(Scalar value) {
  ++count_;
  if (count_ > _tope()) slots_.resize(slots_.size() + kSlotStep);
  slots_[count_ - 1] = std::move(value);
}

void sdtCollection::clear() {
  for (auto& slot : slots_) slot = std::monostate();
  count_ = 0;
}

void sdtCollection::remove(int slot) {
  if (slot == 0) slot = count_;
  if (slot < 1 || slot > _tope()) return;
  slots_[slot - 1] = std::monostate();
  if (slot == count_) --count_;
}

const Slot& sdtCollection::Item(int slot) const {
  static const Slot empty;
  if (slot < 1 || slot > _tope()) return empty;
  return slots_[slot - 1];
}

xsdt* sdtCollection::object(int slot) const {
  const Slot& content = Item(slot);
  auto* item = std::get_if<std::unique_ptr<xsdt>>(&content);
  return item ? item->get() : nullptr;
}

void sdtCollection::put(int slot, Scalar value) {
  if (slot < 1) return;
  while (slot > _tope()) slots_.resize(slots_.size() + kSlotStep);
  slots_[slot - 1] = std::move(value);
  if (slot > count_) count_ = slot;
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
