/*
 * Shows a customer's orders by copying them, one per call, into a temporary table of the grid's
 * own. A load of kind 1 reads the whole list from the database and starts at its first order, so
 * customer and current_order must be set before it. Later calls go on from there until status 1
 * reports the end.
 */
#include "examples/orders/customer_orders.h"

#include "platform/tables/tables.h"
#include "platform/tables/temp_dir.h"
#include "platform/values/text.h"
#include "runtime/qvform/grids/grid_rows.h"
#include "runtime/qvform/grids/qvheader.h"

CustomerOrdersGrid::CustomerOrdersGrid(forms::Container* parent) : CQvSubFile(parent) {
  QVHeader::Install(AddColumn("NUMBER", "Order", 60), "NUMBER");
  QVHeader::Install(AddColumn("ODATE", "Date", 90), "ODATE");
  QVHeader::Install(AddColumn("TOTAL", "Total", 90), "TOTAL");
}

void CustomerOrdersGrid::createtemp() {
  const std::filesystem::path file = tables::new_temp_name("orders", ".dbf");
  qv_sfname = (file.parent_path() / file.stem()).string();
  // The file's own name, so that every form's grid has an alias of its own.
  qv_sfalias = values::upper(file.stem().string());
  grid_rows::RememberCurrent remember;
  // The new table is opened in the selected area, so a free one is selected first.
  select_spare_area();
  tables::use(tables::Table::create(file.string(), {tables::number_field("NUMBER", 6), tables::date_field("ODATE"),
                                                    tables::number_field("TOTAL", 12, 2)}),
              qv_sfalias);
}

void CustomerOrdersGrid::loadrec(int kind, int& status) {
  if (kind == 1) {
    source_ = customer_orders(customer, current_order);
    next_ = 0;
  }
  if (next_ >= source_.size()) {
    status = 1;
    return;
  }
  const StoredOrder& order = source_[next_++];
  // The row is added through the alias, so it does not matter which area is selected during a
  // load.
  tables::get(qv_sfalias)
      .append({{"NUMBER", values::leading_number(order.number)}, {"ODATE", order.date}, {"TOTAL", order.total}});
  ++qv_rec_loaded;
  status = 0;
}
