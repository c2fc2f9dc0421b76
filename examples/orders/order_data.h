// The example's database: local tables in one directory, ORDERS (NUMBER, CUSTOMER, ODATE,
// TOTAL) and ORDLINES (NUMBER, ITEM, QTY, PRICE), the orders and their lines.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/values/values.h"

// The directory that holds the tables; empty (the default) for none: the grids then show
// no stored rows.
void set_order_data_dir(std::filesystem::path dir);
const std::filesystem::path& order_data_dir();

// Creates the two tables in dir with the example's orders of "Customer 1" and "Customer 2",
// unless ORDERS is there already.
void make_order_data(const std::filesystem::path& dir);

struct StoredLine {
  std::string item;
  double quantity = 0;
  double price = 0;
};
struct StoredOrder {
  std::string number;
  values::Date date;
  double total = 0;
};

// The lines of the order, in the order they were entered; none without a database.
std::vector<StoredLine> stored_lines(const std::string& number);
// The customer's orders other than the one numbered except, in the order they were made.
std::vector<StoredOrder> customer_orders(const std::string& customer, const std::string& except);
// Selects a work area that holds no table, never the one selected now (which the form's
// own statements use), and answers it.
int select_spare_area();

// Adds a line to the order (the database's ORDLINES) and the line's amount to its total.
void store_line(const std::string& number, const StoredLine& line);
