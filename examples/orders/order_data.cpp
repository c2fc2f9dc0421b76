/*
 * Keeps the example's orders and their lines in two tables joined by order number. make_order_data
 * creates them, and set_order_data_dir must name their folder before the other functions find
 * anything: until then reads return empty lists and store_line does nothing. Each access opens its
 * table through Opened in a work area of its own, then closes it and returns to the caller's area,
 * so the forms' own tables stay selected.
 */
#include "examples/orders/order_data.h"

#include "platform/tables/tables.h"
#include "platform/values/text.h"

namespace {

std::filesystem::path g_dir;

// Opens a table of the database in a free work area for as long as it lives.
class Opened {
 public:
  // The area in use is noted before select_spare_area changes it. Members are initialised in the
  // order they are declared, so area_ must stay declared ahead of own_.
  explicit Opened(const char* name) : area_(tables::selected()), own_(select_spare_area()) {
    table_ = &tables::use((g_dir / name).string());
  }
  ~Opened() {
    tables::close_area(own_);
    tables::select(area_);
  }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  tables::Table& operator*() const { return *table_; }
  tables::Table* operator->() const { return table_; }

 private:
  int area_;
  int own_;
  tables::Table* table_;
};

// ORDERS.DBF stands for the whole database here and in make_order_data; ORDLINES.DBF is not looked
// for.
bool have_database() { return !g_dir.empty() && std::filesystem::exists(g_dir / "ORDERS.DBF"); }

// Gives a numeric key the form in which it is typed, without padding, so that 1004 in the table
// matches "1004" from the form.
std::string number_text(double number) { return values::alltrim(values::number_to_plain_text(number, 6, 0)); }

}  // namespace

// An area with no alias counts as free. The current one is passed over even when it is free: with
// 1 selected and 2 in use, the result is 3. The area found is left selected for the caller.
int select_spare_area() {
  const int here = tables::selected();
  int area = 1;
  while (area == here || !tables::alias(area).empty()) ++area;
  tables::select(area);
  return area;
}

void set_order_data_dir(std::filesystem::path dir) { g_dir = std::move(dir); }
const std::filesystem::path& order_data_dir() { return g_dir; }

void make_order_data(const std::filesystem::path& dir) {
  if (std::filesystem::exists(dir / "ORDERS.DBF")) return;
  struct Order {
    int number;
    const char* customer;
    values::Date date;
    std::vector<StoredLine> lines;
  };
  const std::vector<Order> orders = {
      {1001, "Customer 1", {2026, 9, 14}, {{"Bolts M6", 200, 0.12}, {"Nuts M6", 200, 0.05}}},
      {1002, "Customer 2", {2026, 10, 2}, {{"Hinges", 12, 3.40}}},
      {1003, "Customer 1", {2026, 11, 20}, {{"Washers", 500, 0.02}, {"Brackets", 8, 6.75}, {"Screws 4x40", 300, 0.04}}},
      {1004, "Customer 1", {2026, 12, 18}, {{"Bolts M8", 150, 0.18}, {"Nuts M8", 150, 0.07}, {"Anchors", 40, 0.95}}},
  };
  auto order_table = tables::Table::create((dir / "ORDERS.DBF").string(),
                                           {tables::number_field("NUMBER", 6), tables::text_field("CUSTOMER", 30),
                                            tables::date_field("ODATE"), tables::number_field("TOTAL", 12, 2)});
  auto line_table = tables::Table::create((dir / "ORDLINES.DBF").string(),
                                          {tables::number_field("NUMBER", 6), tables::text_field("ITEM", 30),
                                           tables::number_field("QTY", 8), tables::number_field("PRICE", 10, 2)});
  for (const Order& o : orders) {
    double total = 0;
    for (const StoredLine& l : o.lines) {
      line_table->append({{"NUMBER", double(o.number)}, {"ITEM", l.item}, {"QTY", l.quantity}, {"PRICE", l.price}});
      // TOTAL is stored with the order, not worked out on reading: order 1001 gets 200 x 0.12 +
      // 200 x 0.05 = 34.00. Code that adds lines has to keep it in step, as store_line does.
      total += l.quantity * l.price;
    }
    order_table->append(
        {{"NUMBER", double(o.number)}, {"CUSTOMER", std::string(o.customer)}, {"ODATE", o.date}, {"TOTAL", total}});
  }
  order_table->close();
  line_table->close();
}

std::vector<StoredLine> stored_lines(const std::string& number) {
  std::vector<StoredLine> lines;
  if (!have_database() || values::blank(number)) return lines;
  Opened t("ORDLINES.DBF");
  for (t->go_top(); !t->eof(); t->skip(1))
    if (!t->deleted() && number_text(t->number("NUMBER")) == values::alltrim(number))
      lines.push_back({values::rtrim(t->text("ITEM")), t->number("QTY"), t->number("PRICE")});
  return lines;
}

// Orders come in table order. Customer names are compared without regard to case or outer blanks:
// "customer 1" with 1004 as the exception gives 1001 and 1003 from the initial data.
std::vector<StoredOrder> customer_orders(const std::string& customer, const std::string& except) {
  std::vector<StoredOrder> orders;
  if (!have_database() || values::blank(customer)) return orders;
  Opened t("ORDERS.DBF");
  for (t->go_top(); !t->eof(); t->skip(1)) {
    const std::string number = number_text(t->number("NUMBER"));
    if (t->deleted() || !values::iequals(values::alltrim(t->text("CUSTOMER")), values::alltrim(customer)) ||
        number == values::alltrim(except))
      continue;
    orders.push_back({number, t->date("ODATE"), t->number("TOTAL")});
  }
  return orders;
}

void store_line(const std::string& number, const StoredLine& line) {
  if (!have_database() || values::blank(number)) return;
  const double n = values::leading_number(number);
  {
    // The inner block closes the line table and restores the area before the order table is
    // opened.
    Opened t("ORDLINES.DBF");
    t->append({{"NUMBER", n}, {"ITEM", line.item}, {"QTY", line.quantity}, {"PRICE", line.price}});
  }
  Opened t("ORDERS.DBF");
  // Raises the stored total by the new line's amount: 10 at 2.50 takes order 1004 from 75.50 to
  // 100.50. When no order has the number, no total changes.
  if (t->locate([n](const tables::Table& row) { return row.number("NUMBER") == n; }))
    t->replace("TOTAL", t->number("TOTAL") + line.quantity * line.price);
}
