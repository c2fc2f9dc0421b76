// The order form's entry fields, written as generated code writes them: the order's date
// (the calendar on a right-click), the delivery's date and time under a mask, the way of
// payment as an option group and a "paid" check box. Each copies its value into the
// form's variables when it is left.
#pragma once

#include <functional>
#include <string>

#include "platform/names/variables.h"
#include "runtime/qvform/entry/cqvcheckbox.h"
#include "runtime/qvform/entry/cqvradiobutton.h"
#include "runtime/qvform/entry/cqvtextbox.h"
#include "runtime/qvform/entry/cqvtextboxdt.h"

// The order's date: a date box bound to the form's variable m_orddate, with a rule.
class OrderDateBox : public CQVTextBox {
 public:
  using Rule = std::function<bool(const std::string& text)>;

  OrderDateBox(forms::Container* parent, const std::string& name, Rule rule);

  // The number of validations so far.
  int validations = 0;

  // The rule's answer on the box's text.
  bool ValidObj() override;
  // m_orddate takes the date.
  void LoadLocalVar() override;

 private:
  Rule rule_;
};

// The delivery: day and hour typed under 99/99/9999 99:99, into m_delivery.
class DeliveryBox : public CQVTextBoxDT {
 public:
  DeliveryBox(forms::Container* parent, const std::string& name);
  void LoadLocalVar() override;
  values::DateTime GetGlobalValue() override;
};

// The way of payment: cash "C", card "K" or transfer "T", into m_payment.
class PaymentGroup : public CQvRadioButton {
 public:
  PaymentGroup(forms::Container* parent, const std::string& name);
  void LoadLocalVar() override;
};

// Paid or not: "S" or "N", into m_paid.
class PaidCheck : public CQvCheckBox {
 public:
  PaidCheck(forms::Container* parent, const std::string& name);
  void LoadLocalVar() override;
};

// Declares the variables of the entry fields in the scope, empty.
void declare_order_variables(names::Scope& scope);
