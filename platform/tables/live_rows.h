// Which records are live (not marked deleted), in record order, with the rank of a record
// among the live ones and the live record at a rank, both in logarithmic time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tables {

class LiveRows {
 public:
  // Forgets every record.
  void clear();
  // Adds record size() + 1.
  void push_back(bool live);
  // Marks record recno (from 1, at most size()) live or deleted.
  void set(std::uint32_t recno, bool live);

  std::uint32_t size() const { return static_cast<std::uint32_t>(live_.size()); }
  // Live records in all.
  std::size_t live_count() const { return live_count_; }
  bool live(std::uint32_t recno) const { return live_[recno - 1] != 0; }
  // Live records before record recno (from 1, at most size() + 1).
  std::size_t live_before(std::uint32_t recno) const;
  // The record number of the live record at rank (from 0); 0 past the last one.
  std::uint32_t at(std::size_t rank) const;

 private:
  std::vector<char> live_;
  std::vector<std::uint32_t> sums_;  // a Fenwick tree: sums_[i] counts (i - lowbit(i), i]
  std::size_t live_count_ = 0;
};

}  // namespace tables
