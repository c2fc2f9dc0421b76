// QVHeader: the column header of the grid subfile that sorts the grid on a click and opens
// the grid's context menu (gridmenu.h) on a right-click, for its own grid: the alias of
// the grid's temporary table goes into qvsubf (when that variable exists) first.
//
// A click sorts by qv_attname, alternating the grid's order: the order belongs to the grid
// (its qv_clicksortorder), so the first click on any header sorts ascending and each
// further click on any header of the grid reverses the previous one. Nothing sorts when
// qv_attname is empty, when the grid's qv_allowclicksort is false (the transaction grid),
// or when qv_attname names a memo field of the grid's temporary table.
#pragma once

#include <string>

#include "runtime/qvform/grids/cqvcolumn.h"

class QVHeader : public CQvColumnHeader {
 public:
  // REQUIRES: the column outlives the header (the column owns it, SetHeader).
  explicit QVHeader(CQvColumn& column);

  // The field expression of the grid's temporary table by which a click sorts.
  std::string qv_attname;

  void RightClick() override;
  void Click() override;

  // Makes a QVHeader the column's header, with the column's caption, and answers it.
  static QVHeader& Install(CQvColumn& column, std::string attname = {});

 private:
  CQvColumn& column_;
};
