// The lines of the order form: a transaction grid of item, quantity, price and amount over
// a temporary table, loaded from the example's database (order_data.h) with the lines of
// the order whose number the form's reference holds, then the insertion row. The quantity
// and the price are text-box cells under numeric masks: whole units, and a price with two
// decimals; letters do not enter. A right-click on a column's header opens the grid's
// context menu: list the lines, export them to a file, or open them in the spreadsheet
// program.
//
// Saving the form in insert mode keeps the line typed on the insertion row as a line of the
// order (stored in the database when the order has a number) and offers a new insertion
// row after it.
#pragma once

#include <string>
#include <vector>

#include "examples/orders/order_data.h"
#include "runtime/qvform/grids/cqvsubtrn.h"

// The masks of the quantity and price cells, as the lines table holds them.
inline constexpr const char* kQuantityMask = "99999999";
inline constexpr const char* kPriceMask = "9999999.99";

class OrderLinesGrid : public CQvSubTrn {
 public:
  explicit OrderLinesGrid(forms::Container* parent);

  // The order whose lines the grid loads.
  std::string order_number;

  void createtemp() override;
  void loadrec(int kind, int& status) override;
  void clearrow() override;
  // Before leaving a row: its amount from its quantity and price.
  void BeforeRowChange() override;

  // The lines as the temporary table holds them now, the insertion row left out when it
  // holds no item.
  std::vector<StoredLine> lines();
  // Keeps the insertion row's line when it holds an item and moves to a new insertion row;
  // false when there was nothing to keep.
  bool SaveNewLine();

 private:
  std::vector<StoredLine> source_;
  std::size_t next_ = 0;
};
