#include "examples/orders/order_form.h"

#include <QTime>
#include <cstdio>

#include "platform/desktop/dialogs.h"
#include "platform/values/text.h"
#include "platform/values/values.h"
#include "runtime/qvform/qvtoolbar.h"

namespace {

// The button of the order's lines.
class SaveButton : public CQVCommandButton {
 public:
  SaveButton(OrderForm* form) : CQVCommandButton(form, "&Save"), form_(form) {}
  void Click() override {
    form_->actions.push_back("Save");
    form_->grdLines->SaveNewLine();
    form_->UpdForm();
    if (QVToolBar* tb = qvtb()) tb->SetMessageValue("Order saved");
  }

 private:
  OrderForm* form_;
};

class CustomerPrompt : public CQVPromptButton {
 public:
  CustomerPrompt(OrderForm* form) : CQVPromptButton(form, "..."), form_(form) {}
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

CQVLabel* label(OrderForm* form, const char* name, const char* caption, int left, int top) {
  auto* l = new CQVLabel(form, caption);
  l->SetName(name);
  l->setGeometry(left, top, 90, 22);
  return l;
}

OrderField* field(OrderForm* form, const char* name, int level, int left, int top, int width,
                  OrderField::Rule rule = {}) {
  auto* f = new OrderField(form, name, std::move(rule));
  f->qv_level = level;
  f->setGeometry(left, top, width, 24);
  return f;
}

}  // namespace

bool valid_customer(const std::string& text) { return !values::blank(text); }

bool valid_date(const std::string& text) {
  int d = 0, m = 0, y = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%2d/%2d/%4d%c", &d, &m, &y, &tail) != 3) return false;
  return QDate(y, m, d).isValid();
}

bool valid_quantity(const std::string& text) {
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

  lblCustomer = label(this, "lblCustomer", "Customer", 16, 20);
  txtCustomer = field(this, "txtCustomer", 1, 110, 18, 200, valid_customer);
  cmdCustomer = new CustomerPrompt(this);
  cmdCustomer->SetName("cmdCustomer");
  cmdCustomer->qvcontrolsource = "txtCustomer";
  cmdCustomer->qvdeltax = 2;
  cmdCustomer->resize(28, 24);
  lblDate = label(this, "lblDate", "Date", 16, 52);
  declare_order_variables(variables);
  txtDate = new OrderDateBox(this, "txtDate", valid_date);
  txtDate->qv_level = 1;
  txtDate->setGeometry(110, 50, 100, 24);
  lblReference = label(this, "lblReference", "Reference", 16, 84);
  txtReference = field(this, "txtReference", 1, 110, 82, 100);
  txtReference->SetEnabled(false);
  txtNotes = field(this, "txtNotes", 1, 110, 114, 200);
  txtNotes->SetVisible(false);
  shpLines = new CQVRect(this);
  shpLines->SetName("shpLines");
  shpLines->setGeometry(8, 146, 424, 96);
  lblItem = label(this, "lblItem", "Item", 16, 160);
  txtItem = field(this, "txtItem", 2, 110, 158, 200, valid_customer);
  lblQuantity = label(this, "lblQuantity", "Quantity", 16, 192);
  txtQuantity = field(this, "txtQuantity", 2, 110, 190, 60, valid_quantity);
  lblDelivery = label(this, "lblDelivery", "Delivery", 16, 254);
  txtDelivery = new DeliveryBox(this, "txtDelivery");
  txtDelivery->qv_level = 1;
  txtDelivery->setGeometry(110, 252, 130, 24);
  lblPayment = label(this, "lblPayment", "Payment", 16, 286);
  opgPayment = new PaymentGroup(this, "opgPayment");
  opgPayment->qv_level = 1;
  opgPayment->setGeometry(110, 280, 200, 96);
  opgPayment->qvtitleinstance = "lblPayment";
  opgPayment->AddData(std::string("C"), "Cash");
  opgPayment->AddData(std::string("K"), "Card");
  opgPayment->AddData(std::string("T"), "Transfer");
  opgPayment->InitControl();
  chkPaid = new PaidCheck(this, "chkPaid");
  chkPaid->qv_level = 1;
  chkPaid->setGeometry(330, 284, 90, 24);
  chkPaid->AddData(std::string("N"), "");
  chkPaid->AddData(std::string("S"), "");
  chkPaid->InitControl();
  declare_list_variables(variables);
  lblShipTo = label(this, "lblShipTo", "Ship to", 16, 386);
  cboShipTo = new ShipToCombo(this, "cboShipTo");
  cboShipTo->qv_level = 1;
  cboShipTo->setGeometry(110, 384, 230, 24);
  lblRemarks = label(this, "lblRemarks", "Remarks", 16, 418);
  edtRemarks = new RemarksBox(this, "edtRemarks");
  edtRemarks->qv_level = 1;
  edtRemarks->setGeometry(110, 416, 310, 70);
  // The grids keep the alias of their table here for their context menu's exports.
  variables.declare("qvsubf", std::string());
  grdLines = new OrderLinesGrid(this);
  grdLines->SetName("grdLines");
  grdLines->qv_level = 2;
  grdLines->setGeometry(16, 500, 430, 170);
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
  methods().declare("PrintOrder", [this](const std::vector<forms::Variant>&) {
    PrintOrder();
    return forms::Variant{};
  });
  methods().declare("OnDbError", [this](const std::vector<forms::Variant>&) {
    OnDbError();
    return forms::Variant{};
  });
}

void OrderForm::Init() {
  QVForm::Init();
  SetMenu();
  tmrClock->SetTimer(1000);
  tmrClock->Timer();
  cmdCustomer->Refresh();
  SetMode("", "");
  LoadGrids();
}

void OrderForm::Destroy() {
  tmrClock->SetTimer(0);
  QVForm::Destroy();
}

void OrderForm::LoadGrids() {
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
  if (const std::string shown = txtDate->Text(); shown.find_first_of("0123456789") != std::string::npos)
    order.date = shown;
  for (const StoredLine& line : grdLines->lines())
    order.lines.push_back({.item = line.item, .quantity = line.quantity, .price = line.price});
  const std::string item = values::alltrim(txtItem->text().toStdString());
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
  txtCustomer->SetValue(std::string("Customer 1"));
}

bool OrderForm::AfterAllLevels(int level) {
  actions.push_back("AfterAllLevels " + std::to_string(level));
  return true;
}

int OrderForm::nextinstructure(int level) { return level == 1 ? 2 : 0; }

void OrderForm::OnDbError() {
  actions.push_back("OnDbError " + std::to_string(static_cast<int>(qv_dbe)));
  // A lock met by the order's statements is repeated; anything else goes on.
  qv_eop = qv_dbe == 1222 ? 1 : 0;
}
