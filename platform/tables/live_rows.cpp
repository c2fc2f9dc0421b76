#include "platform/tables/live_rows.h"

#include <bit>

namespace tables {
namespace {

std::uint32_t lowbit(std::uint32_t i) { return i & (~i + 1); }

}  // namespace

void LiveRows::clear() {
  live_.clear();
  sums_.assign(1, 0);
  live_count_ = 0;
}

void LiveRows::push_back(bool live) {
  if (sums_.empty()) sums_.assign(1, 0);
  live_.push_back(live ? 1 : 0);
  const auto i = size();
  // The new node covers (i - lowbit(i), i]: the records before i in that range, and i.
  const std::uint32_t from = i - lowbit(i);
  sums_.push_back(static_cast<std::uint32_t>(live_before(i) - live_before(from + 1)) + (live ? 1u : 0u));
  if (live) ++live_count_;
}

void LiveRows::set(std::uint32_t recno, bool live) {
  if (this->live(recno) == live) return;
  live_[recno - 1] = live ? 1 : 0;
  for (std::uint32_t i = recno; i < sums_.size(); i += lowbit(i)) sums_[i] += live ? 1u : ~0u;
  if (live)
    ++live_count_;
  else
    --live_count_;
}

std::size_t LiveRows::live_before(std::uint32_t recno) const {
  std::size_t n = 0;
  for (std::uint32_t i = recno - 1; i > 0; i -= lowbit(i)) n += sums_[i];
  return n;
}

std::uint32_t LiveRows::at(std::size_t rank) const {
  if (rank >= live_count_) return 0;
  // The last position whose prefix holds at most rank live records; the one after it is live.
  std::uint32_t pos = 0;
  std::size_t left = rank;
  for (std::uint32_t step = std::bit_floor(size()); step > 0; step >>= 1) {
    const std::uint32_t next = pos + step;
    if (next < sums_.size() && sums_[next] <= left) {
      pos = next;
      left -= sums_[next];
    }
  }
  return pos + 1;
}

}  // namespace tables
