// One tag in memory: the keys of every record in key order, kept up to date as records
// change, and walked, sought and saved by the table.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/dbf_format.h"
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

  void clear();
  // Gives record recno (from 1) its key, replacing the key it had.
  void put(std::uint32_t recno, std::string key);
  std::size_t size() const { return entries_.size(); }

  // Record numbers in key order; 0 when there is none.
  std::uint32_t first() const;
  std::uint32_t last() const;
  std::uint32_t next(std::uint32_t recno) const;
  std::uint32_t previous(std::uint32_t recno) const;
  // The first record (the last one, when descending) whose key begins with prefix; 0 for none.
  std::uint32_t seek(std::string_view prefix, bool descending) const;

  // Calls f(recno, key) for every record in key order.
  template <class F>
  void for_each(F&& f) const {
    for (const auto& e : entries_) f(e.recno, e.key);
  }

 private:
  struct Entry {
    std::string key;
    std::uint32_t recno;
    bool operator<(const Entry& o) const { return key != o.key ? key < o.key : recno < o.recno; }
  };
  using Set = std::set<Entry>;

  TagDef def_;
  KeyMaker maker_;
  Set entries_;
  std::vector<Set::iterator> where_;  // by recno - 1; end() for a record not yet keyed
};

}  // namespace tables
