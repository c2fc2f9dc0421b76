// The order form: a form of the application written the way its generated forms are.
//
// Level 1, the order's header, on a page frame of two pages: "header" with the customer
// (and its prompt button), the order date, a reference that only the program fills
// (disabled) and notes that show only in some modes (hidden); "delivery" with the
// delivery's day and hour, the way of payment and whether it is paid, the customer it
// ships to (from the customers table) and remarks. Below the frame, level 2, the order's
// line (item and quantity) and its lines grid; beside it the customer's earlier orders. A
// Save button that saves only a header whose fields are valid, a timer that shows the
// time, the form's pads on the system menu bar, and its mode in the status toolbar.
#pragma once

#include <string>
#include <vector>

#include "examples/orders/customer_orders.h"
#include "examples/orders/order_entry.h"
#include "examples/orders/order_field.h"
#include "examples/orders/order_lists.h"
#include "examples/orders/order_lines.h"
#include "examples/orders/order_report.h"
#include "runtime/qvform/controls/cqvcommandbutton.h"
#include "runtime/qvform/controls/cqvlabel.h"
#include "runtime/qvform/controls/cqvtimer.h"
#include "runtime/qvform/form/qvform.h"
#include "runtime/qvform/pages/cqvtab.h"
#include "runtime/qvform/pages/cqvtabpage.h"

class OrderForm : public QVForm {
 public:
  OrderForm();

  // The variables the entry fields stand for, as long as the form lives.
  names::Scope variables;
  CQVTab* pgfOrder;
  CQVTabPage* pagHeader;
  CQVTabPage* pagDelivery;
  CQVLabel* lblCustomer;
  OrderField* txtCustomer;
  CQVPromptButton* cmdCustomer;
  CQVLabel* lblDate;
  OrderDateBox* txtDate;
  CQVLabel* lblReference;
  OrderField* txtReference;
  OrderField* txtNotes;
  CQVRect* shpLines;
  CQVLabel* lblItem;
  OrderField* txtItem;
  CQVLabel* lblQuantity;
  OrderField* txtQuantity;
  CQVLabel* lblDelivery;
  DeliveryBox* txtDelivery;
  CQVLabel* lblPayment;
  PaymentGroup* opgPayment;
  PaidCheck* chkPaid;
  CQVLabel* lblShipTo;
  ShipToCombo* cboShipTo;
  CQVLabel* lblRemarks;
  RemarksBox* edtRemarks;
  OrderLinesGrid* grdLines;
  CQVLabel* lblOrders;
  CustomerOrdersGrid* grdOrders;
  CQVCommandButton* cmdSave;
  CQVTimer* tmrClock;

  // What the menu actions and the buttons did, in order (the example's own record).
  std::vector<std::string> actions;

  void Init() override;
  void Destroy() override;
  void DoNext() override;
  void DoPrompt() override;
  bool AfterAllLevels(int level) override;
  int nextinstructure(int level) override;
  // Loads the lines of the order that the reference names, and the customer's other orders.
  void LoadGrids();
  // The order as it stands on the form, for printing.
  OrderDocument document() const;
  // Asks where the order goes and prints it there.
  void PrintOrder();
  // The form's error event, named to ErrorHandler.
  void OnDbError();
};

// The rules of the order's fields.
bool valid_customer(const std::string& text);
bool valid_date(const std::string& text);      // dd/mm/yyyy, a real day
bool valid_quantity(const std::string& text);  // a whole number above 0
