// Collections of data objects: the repeated elements of a document, held in slots counted
// from 1. A slot holds a data object, a plain value (a telephone number, a key name), or
// nothing when its item was removed.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "fiscal/xsdtclasses/member_value.h"

namespace fiscal {

class xsdt;

using Slot = std::variant<std::monostate, std::unique_ptr<xsdt>, Scalar>;

class sdtCollection {
 public:
  sdtCollection();
  ~sdtCollection();
  sdtCollection(const sdtCollection&) = delete;
  sdtCollection& operator=(const sdtCollection&) = delete;

  // Appends the item in slot count() + 1, growing the slots by 1000 when they are full; a
  // data object takes the collection's element name.
  void add(std::unique_ptr<xsdt> item);
  void add(Scalar value);
  // Empties every slot; count() becomes 0 and the slots keep their number.
  void clear();
  // Empties the slot (0: the last one); count() falls by 1 only when it was the last.
  // A slot outside 1 to _tope() is left alone.
  void remove(int slot = 0);
  // The items one after the other, each as its own element: a data object by its
  // toString, a plain value as an element named _xmlname holding it.
  std::string toString() const;
  // True when count() is 0, whatever the slots hold.
  bool esNulo() const { return count_ == 0; }
  // The slot's content; an empty slot for a number outside 1 to _tope().
  const Slot& Item(int slot) const;
  // The data object in the slot, or null.
  xsdt* object(int slot) const;

  int count() const { return count_; }
  int _tope() const { return tope_; }
  // Puts the plain value into the slot (1 to _tope()), as copying does; count() grows to it.
  void put(int slot, Scalar value);
  // Raises count() to n (at most _tope()); the slots between stay empty.
  void raise_count(int n);

  // The element name of the items; the holder sets it.
  std::string _xmlname;

 private:
  // Puts the content into the slot, growing _tope() by steps of 1000 to reach it.
  void store(int slot, Slot content);

  // Slot k is slots_[k - 1]; the slots past the vector's end up to _tope() are empty, so
  // that an empty collection costs no memory for them.
  std::vector<Slot> slots_;
  int count_ = 0;
  int tope_;
};

}  // namespace fiscal
