// The order form's customer list and remarks, written as generated code writes them: the
// customer the order ships to, picked from the local customers table with its name
// shown beside its code, and the order's remarks in an edit box. Each copies its value
// into the form's variables when it is left.
#pragma once

#include <string>

#include "runtime/qvform/entry/cqvcombobox.h"
#include "runtime/qvform/entry/cqveditbox.h"

namespace names {
class Scope;
}

// Declares m_shipto and m_remarks in the scope, empty.
void declare_list_variables(names::Scope& scope);

// The customers table the list is filled from: the one ORDERS_CUSTOMERS names, otherwise
// the example's own customers.dbf in the tables' private temporary directory of the run.
// A missing table is made with three customers.
std::string customers_table();
void ensure_customers_table(const std::string& path);

// Customers by code ("C001"), shown as "C001-Name" in name order, into m_shipto.
class ShipToCombo : public CQvComboBox {
 public:
  ShipToCombo(forms::Container* parent, const std::string& name);
  // Fills the list from the customers table, then the standard initialisation.
  void Init() override;
  void LoadLocalVar() override;
};

// The order's remarks, up to 254 characters, into m_remarks.
class RemarksBox : public CQVEditBox {
 public:
  RemarksBox(forms::Container* parent, const std::string& name);
  void LoadLocalVar() override;
};
