// The customer's earlier orders beside the order form's lines: a grid subfile of number,
// date and total over a temporary table, loaded from the example's database
// (order_data.h), sorted by a click on any of its headers.
#pragma once

#include <string>
#include <vector>

#include "examples/orders/order_data.h"
#include "runtime/qvform/grids/cqvsubfile.h"

class CustomerOrdersGrid : public CQvSubFile {
 public:
  explicit CustomerOrdersGrid(forms::Container* parent);

  // Whose orders the grid shows, and the order on the form, which it leaves out.
  std::string customer;
  std::string current_order;

  void createtemp() override;
  void loadrec(int kind, int& status) override;

 private:
  std::vector<StoredOrder> source_;
  std::size_t next_ = 0;
};
