/*
 * Builds the order form and carries out its actions. The constructor creates the controls, numbers
 * them and fills the menu matrices; Init then relies on those numbers to tie the page fields to
 * the page frame, starts the clock and loads both grids from the reference and customer texts.
 * Saving checks the page frame first, then stores the line being typed and updates the form.
 * Printing takes a copy of the same fields and grid lines and leaves the form's values as they
 * are.
 */
#include "examples/orders/order_form.h"

#include <QTime>
#include <cstdio>

#include "platform/desktop/dialogs.h"
#include "platform/forms/main_form.h"
#include "platform/values/text.h"
#include "platform/values/values.h"
#include "runtime/qvform/qvtoolbar.h"

namespace {

// The button that saves the order: only a header whose fields pass their rules (a field
// that fails gets the focus on its page), then the line being typed.
class SaveButton : public CQVCommandButton {
 public:
  SaveButton(OrderForm* form) : CQVCommandButton(form, "&Save"), form_(form) {}
  void Click() override {
    // A refusal returns here, before the new line is stored and before UpdForm runs.
    if (!form_->pgfOrder->ValidObj()) {
      form_->actions.push_back("Save refused");
      return;
    }
    form_->actions.push_back("Save");
    // A false answer from SaveNewLine only means that there was no new line to keep, so the result
    // is ignored and the update goes ahead.
    form_->grdLines->SaveNewLine();
    form_->UpdForm();
    if (QVToolBar* tb = qvtb()) tb->SetMessageValue("Order saved");
  }

 private:
  OrderForm* form_;
};

class CustomerPrompt : public CQVPromptButton {
 public:
  CustomerPrompt(forms::Container* page, OrderForm* form) : CQVPromptButton(page, "..."), form_(form) {}
  void Click() override { form_->Prompt(); }

 private:
  OrderForm* form_;
};

class Clock : public CQVTimer {
 public:
  Clock(OrderForm* form, CQVLabel* face) : CQVTimer(form), face_(face) {}
  void Timer() override { face_->SetCaption(QTime::currentTime().toString("HH:mm").toStdString()); }

 private:
  CQVLabel* face_;
};

CQVLabel* label(forms::Container* parent, const char* name, const char* caption, int left, int top) {
  auto* l = new CQVLabel(parent, caption);
  l->SetName(name);
  l->setGeometry(left, top, 90, 22);
  return l;
}

// The field becomes a child of the parent's container widget, so Qt deletes it with that widget
// and the form's pointers must not. Without a rule the field accepts any text.
OrderField* field(forms::Container* parent, const char* name, int level, int left, int top, int width,
                  OrderField::Rule rule = {}) {
  auto* f = new OrderField(parent, name, std::move(rule));
  f->qv_level = level;
  f->setGeometry(left, top, width, 24);
  return f;
}

// Position p of a page: qvobjorder p and tab index p - qvctrlskip (the labels that lead
// the page have none).
void number_page(CQVTabPage& page) {
  // On the header page qvctrlskip is 3, so position 4 gets tab index 1 and the three labels get
  // -2, -1 and 0. qvctrlskip must therefore be set before this runs.
  for (int p = 1; p <= page.ControlCount(); ++p) {
    CQVControl* c = qv_control(page, p);
    c->qvobjorder = p;
    c->SetTabIndex(p - page.qvctrlskip);
  }
}

}  // namespace

bool valid_customer(const std::string& text) { return !values::blank(text); }

bool valid_date(const std::string& text) {
  // The trailing %c catches leftover text: "01/02/2024x", or even a space at the end, converts
  // four items and is refused. Exactly three items means that nothing follows the year.
  // "31/02/2024" passes the scan, but QDate refuses it because February has no such day.
  int d = 0, m = 0, y = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%2d/%2d/%4d%c", &d, &m, &y, &tail) != 3) return false;
  return QDate(y, m, d).isValid();
}

bool valid_quantity(const std::string& text) {
  // At most six digits reach std::stoi, so it can neither overflow nor throw. Leading zeros count
  // towards the six: "000012" gives 12, while "0000012" is refused for its length and "000"
  // because it is not above 0.
  const std::string t = values::alltrim(text);
  if (t.empty() || t.size() > 6) return false;
  for (const char c : t)
    if (c < '0' || c > '9') return false;
  return std::stoi(t) > 0;
}

OrderForm::OrderForm() {
  SetName("frmOrder");
  SetCaption("Order");
  resize(760, 724);
  // The level tree: 1 the header, 2 its lines.
  properties().add("SubLvl1_n", 1.0);
  properties().add("SubLvl1_1", 2.0);
  properties().add("SubLvl_s2", 1.0);
  qv_top_level = 1;
  qv_curr_level = 1;

  // The header's pages, each with its labels first.
  pgfOrder = new CQVTab(this);
  pgfOrder->SetName("pgfOrder");
  pgfOrder->qv_level = 1;
  pgfOrder->setGeometry(8, 8, 440, 300);
  pagHeader = pgfOrder->QvAddPage(1, "header");
  pagHeader->SetCaption("Header");
  pagDelivery = pgfOrder->QvAddPage(2, "delivery");
  pagDelivery->SetCaption("Delivery");

  lblCustomer = label(pagHeader, "lblCustomer", "Customer", 8, 14);
  lblDate = label(pagHeader, "lblDate", "Date", 8, 46);
  lblReference = label(pagHeader, "lblReference", "Reference", 8, 78);
  pagHeader->qvctrlskip = 3;
  txtCustomer = field(pagHeader, "txtCustomer", 1, 102, 12, 200, valid_customer);
  cmdCustomer = new CustomerPrompt(pagHeader, this);
  cmdCustomer->SetName("cmdCustomer");
  // This path is made of the names given to the frame, the page and the field, so renaming one of
  // them means changing the text here too.
  cmdCustomer->qvcontrolsource = "pgfOrder.header.txtCustomer";
  cmdCustomer->qvdeltax = 2;
  cmdCustomer->resize(28, 24);
  // The variables are declared before the date box, whose constructor names m_orddate as its
  // control source.
  declare_order_variables(variables);
  txtDate = new OrderDateBox(pagHeader, "txtDate", valid_date);
  txtDate->qv_level = 1;
  txtDate->setGeometry(102, 44, 100, 24);
  txtReference = field(pagHeader, "txtReference", 1, 102, 76, 100);
  txtReference->SetEnabled(false);
  txtNotes = field(pagHeader, "txtNotes", 1, 102, 108, 200);
  txtNotes->SetVisible(false);
  // Numbering comes after the page's last control is created; one added below this call would get
  // no position or tab index.
  number_page(*pagHeader);

  lblDelivery = label(pagDelivery, "lblDelivery", "Delivery", 8, 14);
  lblPayment = label(pagDelivery, "lblPayment", "Payment", 8, 48);
  lblShipTo = label(pagDelivery, "lblShipTo", "Ship to", 8, 152);
  lblRemarks = label(pagDelivery, "lblRemarks", "Remarks", 8, 184);
  pagDelivery->qvctrlskip = 4;
  txtDelivery = new DeliveryBox(pagDelivery, "txtDelivery");
  txtDelivery->qv_level = 1;
  txtDelivery->setGeometry(102, 12, 130, 24);
  opgPayment = new PaymentGroup(pagDelivery, "opgPayment");
  opgPayment->qv_level = 1;
  opgPayment->setGeometry(102, 44, 200, 96);
  opgPayment->qvtitleinstance = "pgfOrder.delivery.lblPayment";
  opgPayment->AddData(std::string("C"), "Cash");
  opgPayment->AddData(std::string("K"), "Card");
  opgPayment->AddData(std::string("T"), "Transfer");
  // InitControl follows the AddData calls, which supply one value for each of the three buttons
  // PaymentGroup asks for. The first, "C", is also the starting value of m_payment.
  opgPayment->InitControl();
  chkPaid = new PaidCheck(pagDelivery, "chkPaid");
  chkPaid->qv_level = 1;
  chkPaid->setGeometry(322, 48, 90, 24);
  chkPaid->AddData(std::string("N"), "");
  chkPaid->AddData(std::string("S"), "");
  chkPaid->InitControl();
  declare_list_variables(variables);
  cboShipTo = new ShipToCombo(pagDelivery, "cboShipTo");
  cboShipTo->qv_level = 1;
  cboShipTo->setGeometry(102, 150, 230, 24);
  edtRemarks = new RemarksBox(pagDelivery, "edtRemarks");
  edtRemarks->qv_level = 1;
  edtRemarks->setGeometry(102, 182, 310, 70);
  number_page(*pagDelivery);

  // The order's line and its grid, below the frame.
  shpLines = new CQVRect(this);
  shpLines->SetName("shpLines");
  shpLines->setGeometry(8, 316, 440, 76);
  lblItem = label(this, "lblItem", "Item", 16, 328);
  // valid_customer serves here as a plain "not blank" rule for the item.
  txtItem = field(this, "txtItem", 2, 110, 326, 200, valid_customer);
  lblQuantity = label(this, "lblQuantity", "Quantity", 16, 360);
  txtQuantity = field(this, "txtQuantity", 2, 110, 358, 60, valid_quantity);
  // The grids keep the alias of their table here for their context menu's exports.
  variables.declare("qvsubf", std::string());
  grdLines = new OrderLinesGrid(this);
  grdLines->SetName("grdLines");
  grdLines->qv_level = 2;
  grdLines->setGeometry(8, 402, 440, 268);
  lblOrders = label(this, "lblOrders", "Earlier orders", 462, 20);
  lblOrders->resize(200, 22);
  grdOrders = new CustomerOrdersGrid(this);
  grdOrders->SetName("grdOrders");
  grdOrders->qv_level = 1;
  grdOrders->setGeometry(462, 44, 280, 170);
  cmdSave = new SaveButton(this);
  cmdSave->SetName("cmdSave");
  cmdSave->setGeometry(652, 682, 90, 28);
  // A click on Save keeps the focus where it is: a line being typed stays in its row.
  cmdSave->SetTabStop(false);
  auto* face = label(this, "lblClock", "", 16, 688);
  tmrClock = new Clock(this, face);
  tmrClock->SetName("tmrClock");
  // Position = tab index + qvctrlskip (0 here): each control's place in the list.
  for (int p = 1; p <= ControlCount(); ++p) {
    auto* c = control(p);
    c->qvobjorder = p;
    c->SetTabIndex(p);
  }

  // The pads: one column each; row 1 the pad, rows 2 on its bars.
  qv_mb_txt = MenuMatrix<std::string>(5, 2);
  qv_mb_lvl = MenuMatrix<int>(5, 2);
  qv_mb_act = MenuMatrix<std::string>(5, 2);
  qv_mb_txt(1, 1) = "Order";
  qv_mb_txt(2, 1) = "Next";
  qv_mb_act(2, 1) = "thisform.DoNext()";
  qv_mb_lvl(2, 1) = -1;
  qv_mb_txt(3, 1) = "Save";
  qv_mb_act(3, 1) = "thisform.cmdSave.Click()";
  qv_mb_lvl(3, 1) = 2;
  qv_mb_txt(4, 1) = "Print...";
  qv_mb_act(4, 1) = "thisform.PrintOrder()";
  qv_mb_lvl(4, 1) = -1;
  qv_mb_txt(5, 1) = "Close";
  qv_mb_act(5, 1) = "thisform.ReleaseAll()";
  qv_mb_lvl(5, 1) = -1;
  qv_mb_txt(1, 2) = "Mode";
  qv_mb_txt(2, 2) = "Insert";
  qv_mb_act(2, 2) = "thisform.SetMode('FOR', '')";
  qv_mb_lvl(2, 2) = -1;
  qv_mb_txt(3, 2) = "Update";
  qv_mb_act(3, 2) = "thisform.SetMode('', '')";
  qv_mb_lvl(3, 2) = -1;
  // The name registered here matches the one in the Print bar's action text.
  methods().declare("PrintOrder", [this](const std::vector<forms::Variant>&) {
    PrintOrder();
    return forms::Variant{};
  });
  methods().declare("OnDbError", [this](const std::vector<forms::Variant>&) {
    OnDbError();
    return forms::Variant{};
  });
}

// The page fields take the frame's own position on the form as qv_ctrl_frmno; controls that lack
// this property are passed over.
void OrderForm::Init() {
  QVForm::Init();
  // A field of a page validates the form up to the page frame when it gets the focus.
  for (CQVTabPage* page : {pagHeader, pagDelivery})
    for (int p = 1; p <= page->ControlCount(); ++p)
      if (CQVControl* c = qv_control(*page, p); c != nullptr && c->properties().has("qv_ctrl_frmno"))
        c->qv_ctrl_frmno = pgfOrder->qvobjorder;
  SetMenu();
  tmrClock->SetTimer(1000);
  // One direct call fills the clock's label, which was created with an empty caption, without
  // waiting for the first tick.
  tmrClock->Timer();
  cmdCustomer->Refresh();
  // These are the same arguments as the Update bar's, so the form opens in that mode.
  SetMode("", "");
  LoadGrids();
}

void OrderForm::Destroy() {
  // The timer is stopped before the base class tears the form down, as each tick writes to a label
  // of the form.
  tmrClock->SetTimer(0);
  // The program's toolbar goes with its main form.
  if (forms::is_main_form(*this)) DestroyFrmTBar();
  QVForm::Destroy();
}

void OrderForm::LoadGrids() {
  // The number must be set before LoadObj, because the grid's loadrec uses it to fetch the stored
  // lines. SaveNewLine later stores a new line under this same number.
  grdLines->order_number = values::alltrim(txtReference->text().toStdString());
  grdLines->LoadObj(3);
  grdOrders->customer = values::alltrim(txtCustomer->text().toStdString());
  grdOrders->current_order = grdLines->order_number;
  grdOrders->LoadObj(3);
}

OrderDocument OrderForm::document() const {
  OrderDocument order;
  order.number = values::alltrim(txtReference->text().toStdString());
  order.customer = values::alltrim(txtCustomer->text().toStdString());
  // The text counts as a date only if it holds a digit, so a box showing nothing but separators
  // leaves order.date as it was constructed.
  if (const std::string shown = txtDate->Text(); shown.find_first_of("0123456789") != std::string::npos)
    order.date = shown;
  // lines() skips rows without an item and puts the grid's table back on its current record, so
  // collecting them does not move the user's row.
  for (const StoredLine& line : grdLines->lines())
    order.lines.push_back({.item = line.item, .quantity = line.quantity, .price = line.price});
  const std::string item = values::alltrim(txtItem->text().toStdString());
  // An item typed in the field below the frame becomes one more line after the grid's, with no
  // price set. A blank item adds nothing, even when a quantity is present.
  if (!item.empty())
    order.lines.push_back({.item = item, .quantity = values::leading_number(txtQuantity->text().toStdString())});
  return order;
}

void OrderForm::PrintOrder() {
  actions.push_back("PrintOrder");
  print_order(document());
}

void OrderForm::DoNext() { actions.push_back("DoNext"); }

void OrderForm::DoPrompt() {
  actions.push_back("Prompt");
  // SetValue changes the text and raises ProgrammaticChange, but it does not itself copy the text
  // to the field's variable; WriteObj does that.
  txtCustomer->SetValue(std::string("Customer 1"));
}

bool OrderForm::AfterAllLevels(int level) {
  actions.push_back("AfterAllLevels " + std::to_string(level));
  return true;
}

// This agrees with the level tree declared in the constructor: the header, 1, leads to its lines,
// 2, and any other level answers 0.
int OrderForm::nextinstructure(int level) { return level == 1 ? 2 : 0; }

// The error code is read from qv_dbe and the answer left in qv_eop: 1222 gives 1, any other code
// 0.
void OrderForm::OnDbError() {
  actions.push_back("OnDbError " + std::to_string(static_cast<int>(qv_dbe)));
  // A lock met by the order's statements is repeated; anything else goes on.
  qv_eop = qv_dbe == 1222 ? 1 : 0;
}
