/*
 * Connects the order form's entry fields to variables found by name: each box's LoadLocalVar
 * assigns the box's current value to its variable. declare_order_variables gives those names typed
 * starting values, and DeliveryBox also reads its variable back. Whether a date is acceptable is
 * left to the rule passed to OrderDateBox.
 */
#include "examples/orders/order_entry.h"

#include "platform/names/variables.h"

void declare_order_variables(names::Scope& scope) {
  scope.declare("m_orddate", values::Date{});
  scope.declare("m_delivery", values::DateTime{});
  scope.declare("m_payment", std::string("C"));
  scope.declare("m_paid", std::string("N"));
}

OrderDateBox::OrderDateBox(forms::Container* parent, const std::string& name, Rule rule)
    : CQVTextBox(parent), rule_(std::move(rule)) {
  SetName(name);
  SetControlSource("m_orddate");
}

// WriteObj runs before the rule, whatever the rule then answers, and a box built with an empty
// rule accepts any text.
bool OrderDateBox::ValidObj() {
  WriteObj("");
  ++validations;
  return !rule_ || rule_(Text());
}

void OrderDateBox::LoadLocalVar() { names::assign_variable("m_orddate", FieldValue()); }

DeliveryBox::DeliveryBox(forms::Container* parent, const std::string& name) : CQVTextBoxDT(parent) {
  SetName(name);
  SetInputMask("99/99/9999 99:99");
}

void DeliveryBox::LoadLocalVar() { names::assign_variable("m_delivery", DT_CTOT(Text(), {}, 10, 5)); }

// A variable that holds another type yields an empty DateTime, where a bare std::get would throw.
values::DateTime DeliveryBox::GetGlobalValue() {
  const names::Value& v = names::variable_value("m_delivery");
  return std::holds_alternative<values::DateTime>(v) ? std::get<values::DateTime>(v) : values::DateTime{};
}

PaymentGroup::PaymentGroup(forms::Container* parent, const std::string& name) : CQvRadioButton(parent, 3) {
  SetName(name);
}

void PaymentGroup::LoadLocalVar() { names::assign_variable("m_payment", StoredValue()); }

PaidCheck::PaidCheck(forms::Container* parent, const std::string& name) : CQvCheckBox(parent, "Paid") { SetName(name); }

void PaidCheck::LoadLocalVar() { names::assign_variable("m_paid", StoredValue()); }
