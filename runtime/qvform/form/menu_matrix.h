// A matrix of cells addressed as the menu texts address them: (row, column) from 1.
#pragma once

#include <vector>

template <class T>
class MenuMatrix {
 public:
  MenuMatrix() = default;
  MenuMatrix(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // REQUIRES: 1 <= row <= rows(), 1 <= column <= columns().
  T& operator()(int row, int column) { return cells_[index(row, column)]; }
  const T& operator()(int row, int column) const { return cells_[index(row, column)]; }

 private:
  std::size_t index(int row, int column) const { return static_cast<std::size_t>((row - 1) * columns_ + (column - 1)); }
  int rows_ = 0;
  int columns_ = 0;
  std::vector<T> cells_;
};
