// The keys of a tag's records in key order (equal keys in record order), each record live
// or not, with the rank of a record among the live ones and the live record at a rank, in
// logarithmic time (a treap whose nodes count the live records beneath them). Every key has
// the tag's one length; a record's node and its key lie side by side in one array, so that
// a step down the tree touches one place in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace tables {

class RankedKeys {
 public:
  explicit RankedKeys(std::size_t key_length);

  void clear();
  // Gives record recno (from 1) its key (cut or padded with blanks to the key length) and
  // its liveness, replacing what it had.
  void put(std::uint32_t recno, std::string_view key, bool live);
  // Marks a keyed record live or not; nothing for a record without a key.
  void set_live(std::uint32_t recno, bool live);
  bool has(std::uint32_t recno) const { return recno >= 1 && recno <= slots_ && node(recno).keyed; }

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
  std::string_view key(std::uint32_t recno) const { return {key_bytes(recno), key_length_}; }

  // Live records before a keyed record, in key order.
  std::size_t live_before(std::uint32_t recno) const;
  // The live record at rank (from 0) in key order; 0 past the last one.
  std::uint32_t live_at(std::size_t rank) const;

 private:
  struct Node {
    std::uint32_t left = 0, right = 0, parent = 0;  // record numbers; 0 for none
    std::uint32_t priority = 0;
    std::uint32_t live_below = 0;  // live records in this subtree, this one included
    bool live = false;
    bool keyed = false;
  };

  // Record r's slot: its node, then its key.
  char* slot(std::uint32_t r) { return bytes_.data() + (r - 1) * stride_; }
  const char* slot(std::uint32_t r) const { return bytes_.data() + (r - 1) * stride_; }
  Node& node(std::uint32_t r) { return *std::launder(reinterpret_cast<Node*>(slot(r))); }
  const Node& node(std::uint32_t r) const { return *std::launder(reinterpret_cast<const Node*>(slot(r))); }
  char* key_bytes(std::uint32_t r) { return slot(r) + sizeof(Node); }
  const char* key_bytes(std::uint32_t r) const { return slot(r) + sizeof(Node); }
  // Makes room for records up to recno, unkeyed.
  void grow(std::uint32_t recno);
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

  std::size_t key_length_;
  std::size_t stride_;       // a node and a key, rounded up to the node's alignment
  std::vector<char> bytes_;  // the slots, by record number - 1
  std::uint32_t slots_ = 0;
  std::uint32_t root_ = 0;
  std::size_t size_ = 0;
  std::uint64_t seed_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace tables
