/*
 * Keeps records sorted by key in a treap whose links are record numbers, so that 0 can mean no
 * node. put() is the way in: it makes room, takes out a record whose key changes and inserts it
 * again. Lookups walk down from the root, stepping goes through the parent links, and the rank
 * methods use the live count that each node holds for its subtree. Any change to the tree or to a
 * mark must keep those counts right up to the root.
 */
#include "platform/tables/ranked_keys.h"

#include <algorithm>
#include <string>

namespace tables {

// The stride is rounded up so that each node in the byte array is aligned. With a 24-byte node
// aligned to 4 and a key of 10 bytes, it is (24 + 10 + 3) / 4 * 4 = 36.
RankedKeys::RankedKeys(std::size_t key_length)
    : key_length_(key_length),
      stride_((sizeof(Node) + key_length + alignof(Node) - 1) / alignof(Node) * alignof(Node)) {}

void RankedKeys::clear() {
  bytes_.clear();
  slots_ = 0;
  root_ = 0;
  size_ = 0;
}

void RankedKeys::grow(std::uint32_t recno) {
  if (recno <= slots_) return;
  // Capacity at least doubles, so adding records one by one does not copy the array each time.
  // Growing may move the array, so no node reference or key view may be kept across it.
  if (bytes_.capacity() < recno * stride_) bytes_.reserve(std::max<std::size_t>(recno, 2 * slots_) * stride_);
  bytes_.resize(recno * stride_);
  for (std::uint32_t r = slots_ + 1; r <= recno; ++r) new (slot(r)) Node{};
  slots_ = recno;
}

void RankedKeys::put(std::uint32_t recno, std::string_view key, bool live) {
  grow(recno);
  if (key.size() > key_length_) key = key.substr(0, key_length_);
  if (node(recno).keyed) {
    // An unchanged key needs no move in the tree, just a new mark.
    if (key.size() == key_length_ && this->key(recno) == key) {
      set_live(recno, live);
      return;
    }
    erase(recno);
  }
  char* to = key_bytes(recno);
  std::copy(key.begin(), key.end(), to);
  std::fill(to + key.size(), to + key_length_, ' ');
  node(recno).live = live;
  insert(recno);
}

void RankedKeys::set_live(std::uint32_t recno, bool live) {
  if (!has(recno) || node(recno).live == live) return;
  node(recno).live = live;
  // Adding ~0u to an unsigned 32-bit count wraps around and so subtracts 1.
  add_up(recno, live ? 1u : ~0u);
}

std::uint32_t RankedKeys::first() const { return root_ == 0 ? 0 : leftmost(root_); }

std::uint32_t RankedKeys::last() const { return root_ == 0 ? 0 : rightmost(root_); }

std::uint32_t RankedKeys::next(std::uint32_t recno) const {
  if (!has(recno)) return 0;
  if (node(recno).right != 0) return leftmost(node(recno).right);
  // Without a right subtree, the next record is the nearest ancestor reached from its left side;
  // climbing past the root gives 0.
  std::uint32_t x = recno, p = node(x).parent;
  while (p != 0 && node(p).right == x) {
    x = p;
    p = node(p).parent;
  }
  return p;
}

std::uint32_t RankedKeys::previous(std::uint32_t recno) const {
  if (!has(recno)) return 0;
  if (node(recno).left != 0) return rightmost(node(recno).left);
  std::uint32_t x = recno, p = node(x).parent;
  while (p != 0 && node(p).left == x) {
    x = p;
    p = node(p).parent;
  }
  return p;
}

std::uint32_t RankedKeys::lower_bound(std::string_view key) const {
  std::uint32_t best = 0;
  for (std::uint32_t x = root_; x != 0;) {
    // A key shorter than the stored ones sorts before those it begins, so a prefix finds the first
    // key starting with it: "AB" stops at "AB  ".
    if (this->key(x) < key) {
      x = node(x).right;
    } else {
      best = x;
      x = node(x).left;
    }
  }
  return best;
}

std::uint32_t RankedKeys::last_not_above(std::string_view key) const {
  std::uint32_t best = 0;
  for (std::uint32_t x = root_; x != 0;) {
    if (this->key(x) > key) {
      x = node(x).left;
    } else {
      best = x;
      x = node(x).right;
    }
  }
  return best;
}

std::size_t RankedKeys::live_before(std::uint32_t recno) const {
  if (!has(recno)) return 0;
  std::size_t n = live_below(node(recno).left);
  // Each time the climb leaves a right child, the parent and its left subtree come earlier in key
  // order.
  for (std::uint32_t x = recno, p = node(x).parent; p != 0; x = p, p = node(p).parent)
    if (node(p).right == x) n += live_below(node(p).left) + (node(p).live ? 1 : 0);
  return n;
}

std::uint32_t RankedKeys::live_at(std::size_t rank) const {
  for (std::uint32_t x = root_; x != 0;) {
    const std::size_t on_left = live_below(node(x).left);
    if (rank < on_left) {
      x = node(x).left;
      continue;
    }
    rank -= on_left;
    if (node(x).live) {
      if (rank == 0) return x;
      --rank;
    }
    x = node(x).right;
  }
  return 0;
}

bool RankedKeys::less(std::uint32_t a, std::uint32_t b) const {
  const int c = std::char_traits<char>::compare(key_bytes(a), key_bytes(b), key_length_);
  // Equal keys fall back to the record number, so no two records tie and each has one place.
  return c != 0 ? c < 0 : a < b;
}

void RankedKeys::recount(std::uint32_t r) {
  Node& n = node(r);
  n.live_below = (n.live ? 1u : 0u) + live_below(n.left) + live_below(n.right);
}

void RankedKeys::add_up(std::uint32_t r, std::uint32_t delta) {
  for (; r != 0; r = node(r).parent) node(r).live_below += delta;
}

void RankedKeys::replace_child(std::uint32_t r, std::uint32_t child) {
  const std::uint32_t p = node(r).parent;
  if (p == 0)
    root_ = child;
  else if (node(p).left == r)
    node(p).left = child;
  else
    node(p).right = child;
  if (child != 0) node(child).parent = p;
}

void RankedKeys::rotate_up(std::uint32_t r) {
  const std::uint32_t p = node(r).parent;
  if (node(p).left == r) {
    node(p).left = node(r).right;
    if (node(p).left != 0) node(node(p).left).parent = p;
    node(r).right = p;
  } else {
    node(p).right = node(r).left;
    if (node(p).right != 0) node(node(p).right).parent = p;
    node(r).left = p;
  }
  // This must come before p's parent link is changed, because it finds the place to hang r through
  // that link.
  replace_child(p, r);
  node(p).parent = r;
  // p now lies beneath r, so its count must be right before r's is added up.
  recount(p);
  recount(r);
}

void RankedKeys::insert(std::uint32_t r) {
  Node& n = node(r);
  n.left = n.right = n.parent = 0;
  n.priority = next_priority();
  n.live_below = n.live ? 1 : 0;
  n.keyed = true;
  std::uint32_t parent = 0;
  bool to_left = false;
  for (std::uint32_t x = root_; x != 0;) {
    parent = x;
    to_left = less(r, x);
    x = to_left ? node(x).left : node(x).right;
  }
  n.parent = parent;
  if (parent == 0)
    root_ = r;
  else
    (to_left ? node(parent).left : node(parent).right) = r;
  // The ancestors are counted before the rotations, which then recount just the two nodes they
  // turn.
  if (n.live) add_up(parent, 1);
  while (node(r).parent != 0 && node(node(r).parent).priority < node(r).priority) rotate_up(r);
  ++size_;
}

void RankedKeys::erase(std::uint32_t r) {
  // Rotating up the child with the higher priority keeps the heap order among the other nodes,
  // until r has at most one child to take its place.
  while (node(r).left != 0 && node(r).right != 0) {
    const std::uint32_t l = node(r).left, g = node(r).right;
    rotate_up(node(l).priority > node(g).priority ? l : g);
  }
  if (node(r).live) add_up(node(r).parent, ~0u);
  replace_child(r, node(r).left != 0 ? node(r).left : node(r).right);
  node(r) = Node{};  // its key bytes stay until the next put()
  --size_;
}

std::uint32_t RankedKeys::leftmost(std::uint32_t r) const {
  while (node(r).left != 0) r = node(r).left;
  return r;
}

std::uint32_t RankedKeys::rightmost(std::uint32_t r) const {
  while (node(r).right != 0) r = node(r).right;
  return r;
}

std::uint32_t RankedKeys::next_priority() {
  // splitmix64
  std::uint64_t z = (seed_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

}  // namespace tables
