/*
 * Fills a customer combo box from a table file and passes what two order controls hold to named
 * variables. ShipToCombo::Init settles the table's path, makes the table if it is absent and
 * registers it as the list's source, all before the base class initialises. Both LoadLocalVar
 * overrides assign by name, to the names that declare_list_variables declares.
 */
#include "examples/orders/order_lists.h"

#include <cstdlib>
#include <filesystem>

#include "platform/names/variables.h"
#include "platform/tables/table.h"
#include "platform/tables/temp_dir.h"

void declare_list_variables(names::Scope& scope) {
  scope.declare("m_shipto", std::string());
  scope.declare("m_remarks", std::string());
}

std::string customers_table() {
  const char* named = std::getenv("ORDERS_CUSTOMERS");
  // An ORDERS_CUSTOMERS that is set but empty counts as unset.
  return named != nullptr && *named != '\0' ? named : (tables::private_temp_dir() / "customers.dbf").string();
}

void ensure_customers_table(const std::string& path) {
  // An existing file is kept as it is, whatever its columns or rows.
  if (std::filesystem::exists(path)) return;
  auto t = tables::Table::create(path, {tables::text_field("code", 4), tables::text_field("name", 30)});
  for (const auto& [code, name] : {std::pair{"C002", "Northwind Traders"}, {"C001", "Alfalfa Farms"},
                                   {"C003", "Lakeside Grocers"}})
    t->append({{"code", std::string(code)}, {"name", std::string(name)}});
  t->close();
}

ShipToCombo::ShipToCombo(forms::Container* parent, const std::string& name) : CQvComboBox(parent) {
  SetName(name);
  qv_val_desc = true;
}

void ShipToCombo::Init() {
  const std::string table = customers_table();
  ensure_customers_table(table);
  AddDynData("code", "ALLTRIM(name)", table, "sort", true);
  CQvComboBox::Init();
}

void ShipToCombo::LoadLocalVar() { names::assign_variable("m_shipto", GetValue()); }

RemarksBox::RemarksBox(forms::Container* parent, const std::string& name) : CQVEditBox(parent) {
  SetName(name);
  MaxLength = 254;
}

void RemarksBox::LoadLocalVar() { names::assign_variable("m_remarks", forms::to_text(Value())); }
