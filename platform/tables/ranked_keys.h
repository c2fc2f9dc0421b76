// The keys of a tag's records in key order (equal keys in record order), each record live
// or not, with the rank of a record among the live ones and the live record at a rank, in
// logarithmic time (a treap whose nodes count the live records beneath them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tables {

class RankedKeys {
 public:
  void clear();
  // Gives record recno (from 1) its key and its liveness, replacing what it had.
  void put(std::uint32_t recno, std::string key, bool live);
  // Marks a keyed record live or not; nothing for a record without a key.
  void set_live(std::uint32_t recno, bool live);
  bool has(std::uint32_t recno) const { return recno >= 1 && recno <= nodes_.size() && nodes_[recno - 1].keyed; }

  // Keyed records, live or not.
  std::size_t size() const { return size_; }
  std::size_t live_count() const { return root_ == 0 ? 0 : node(root_).live_below; }

  // Record numbers in key order; 0 when there is none.
  std::uint32_t first() const;
  std::uint32_t last() const;
  std::uint32_t next(std::uint32_t recno) const;
  std::uint32_t previous(std::uint32_t recno) const;
  // The first record whose key is not less than key; 0 for none.
  std::uint32_t lower_bound(std::string_view key) const;
  // The last record whose key is not greater than key; 0 for none.
  std::uint32_t last_not_above(std::string_view key) const;
  const std::string& key(std::uint32_t recno) const { return node(recno).key; }

  // Live records before a keyed record, in key order.
  std::size_t live_before(std::uint32_t recno) const;
  // The live record at rank (from 0) in key order; 0 past the last one.
  std::uint32_t live_at(std::size_t rank) const;

 private:
  struct Node {
    std::string key;
    std::uint32_t left = 0, right = 0, parent = 0;  // record numbers; 0 for none
    std::uint32_t priority = 0;
    std::uint32_t live_below = 0;  // live records in this subtree, this one included
    bool live = false;
    bool keyed = false;
  };

  Node& node(std::uint32_t r) { return nodes_[r - 1]; }
  const Node& node(std::uint32_t r) const { return nodes_[r - 1]; }
  std::uint32_t live_below(std::uint32_t r) const { return r == 0 ? 0 : node(r).live_below; }
  bool less(std::uint32_t a, std::uint32_t b) const;
  void recount(std::uint32_t r);
  // Adds delta to the live counts from r up to the root.
  void add_up(std::uint32_t r, std::uint32_t delta);
  // Puts child where r hung under r's parent (or at the root).
  void replace_child(std::uint32_t r, std::uint32_t child);
  // Turns r's parent into r's child, keeping key order.
  void rotate_up(std::uint32_t r);
  void insert(std::uint32_t r);
  void erase(std::uint32_t r);
  std::uint32_t leftmost(std::uint32_t r) const;
  std::uint32_t rightmost(std::uint32_t r) const;
  std::uint32_t next_priority();

  std::vector<Node> nodes_;  // by record number - 1
  std::uint32_t root_ = 0;
  std::size_t size_ = 0;
  std::uint64_t seed_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace tables
