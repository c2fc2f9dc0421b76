// One tag in memory: the keys of every record in key order, kept up to date as records
// change, and walked, sought, ranked and saved by the table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/dbf_format.h"
#include "platform/tables/ranked_keys.h"
#include "platform/tables/tag.h"

namespace tables {

// A tag's key parts bound to the table's fields.
class KeyMaker {
 public:
  // Binds def to the fields; a field that is not there is error 12, a memo field error 9.
  KeyMaker(const TagDef& def, const std::vector<dbf::Descriptor>& fields);
  // The key of a record (its bytes as the file holds them).
  std::string key(std::string_view record) const;
  std::size_t length() const { return length_; }
  // True iff the key depends on field (by its position in the table's descriptors).
  bool uses(std::size_t field) const;

 private:
  struct Part {
    dbf::Descriptor field;  // a copy: the table's header may be replaced (packing)
    std::size_t position;
    std::size_t width;
    bool natural;
  };
  std::vector<Part> parts_;
  std::size_t length_ = 0;
};

class TagIndex {
 public:
  TagIndex(TagDef def, const std::vector<dbf::Descriptor>& fields);

  const TagDef& def() const { return def_; }
  const KeyMaker& maker() const { return maker_; }

  void clear() { keys_.clear(); }
  // Gives record recno (from 1) its key and whether it is live, replacing what it had.
  void put(std::uint32_t recno, std::string_view key, bool live) { keys_.put(recno, key, live); }
  // Marks a keyed record live or deleted.
  void set_live(std::uint32_t recno, bool live) { keys_.set_live(recno, live); }
  std::size_t size() const { return keys_.size(); }

  // Record numbers in key order; 0 when there is none.
  std::uint32_t first() const { return keys_.first(); }
  std::uint32_t last() const { return keys_.last(); }
  std::uint32_t next(std::uint32_t recno) const { return keys_.next(recno); }
  std::uint32_t previous(std::uint32_t recno) const { return keys_.previous(recno); }
  // The first record (the last one, when descending) whose key begins with prefix; 0 for none.
  std::uint32_t seek(std::string_view prefix, bool descending) const;

  // Live records, the live ones before a keyed record in key order, and the live record at
  // a rank (from 0; 0 past the last one), each in logarithmic time.
  std::size_t live_count() const { return keys_.live_count(); }
  std::size_t live_before(std::uint32_t recno) const { return keys_.live_before(recno); }
  std::uint32_t live_at(std::size_t rank) const { return keys_.live_at(rank); }

  // Calls f(recno, key) for every record in key order (key a std::string_view).
  template <class F>
  void for_each(F&& f) const {
    for (std::uint32_t r = keys_.first(); r != 0; r = keys_.next(r)) f(r, keys_.key(r));
  }

 private:
  TagDef def_;
  KeyMaker maker_;
  RankedKeys keys_;
};

}  // namespace tables
