/*
 * Builds the toolbar, menu and customer list around an order form, and lets a customer be dropped
 * on its customer field. Toolbar clicks reach toolbar_handler through a name registered with the
 * text procedures, and it acts on the order form active at that moment, not on the one the bar was
 * made for. The menu opens the customer list through a method declared on the form. An event
 * filter on the customer field accepts dropped text and hands the first key on through
 * desktop::dispatch.
 */
#include "examples/orders/order_tools.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include "examples/orders/order_form.h"
#include "examples/orders/order_mail.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/main_window.h"
#include "platform/forms/form.h"
#include "platform/names/names.h"
#include "platform/values/text.h"
#include "runtime/qvform/lists/cqvlistbox.h"
#include "runtime/qvform/form/qv_frmtbar.h"
#include "runtime/qvform/lists/qvimagelist.h"
#include "runtime/qvform/menus/qvfrmtoolbar.h"
#include "runtime/qvform/menus/qvmenubar.h"

namespace {

// The order form that a toolbar click acts on: the active one.
OrderForm* active_order() { return dynamic_cast<OrderForm*>(forms::active_form()); }

void toolbar_handler(const std::string& target) {
  OrderForm* form = active_order();
  if (form == nullptr) return;
  const std::string what = values::upper(values::alltrim(target));
  // Noted before the word is matched, so an unknown word leaves its trace here although it does
  // nothing else.
  form->actions.push_back("toolbar " + what);
  if (what == "NEW")
    form->SetMode("FOR", "");
  else if (what == "SAVE")
    form->cmdSave->Click();
  else if (what == "DELETE")
    form->DoDelete();
  else if (what == "PRINT")
    form->PrintOrder();
  else if (what == "MAIL")
    mail_order_of(*form);
}

// A small square picture of one colour, for the buttons and the list's icons.
QPixmap square(const QColor& colour, int size) {
  QPixmap p(size, size);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setBrush(colour);
  painter.setPen(colour.darker());
  // The inset keeps the outline inside the picture: at size 16 it runs from 2 to 13, within pixels
  // 0 to 15.
  painter.drawRoundedRect(2, 2, size - 5, size - 5, 3, 3);
  return p;
}

// The customers of the example, with their kind (1 company, 2 person).
struct Customer {
  const char* code;
  const char* name;
  const char* city;
  int kind;
};
constexpr Customer kCustomers[] = {
    {"C001", "Alvarez y Cia.", "Rivera", 1}, {"C002", "Moreno, Ana", "Minas", 2},
    {"C003", "Zapata Hnos.", "Salto", 1},    {"C004", "Blanco, Luis", "Artigas", 2},
};

class CustomerListForm : public QVForm {
 public:
  CustomerListForm() {
    SetName("frmCustomers");
    SetCaption("Customers");
    resize(380, 220);
    list = new CQvListBox(this);
    list->SetName("lstCustomers");
    list->setGeometry(8, 8, 364, 204);
  }
  void Init() override {
    QVForm::Init();
    list->addColumn(1, "Customer", 170, 0);
    list->addColumn(2, "Code", 60, 0);
    list->addColumn(3, "City", 100, 0);
    // The image list is shared by whoever calls qvimagelist(), so one that already exists is kept
    // with the icons it has.
    if (!qvimagelist()) {
      qvimagelist() = std::make_unique<QvImageList>();
      // The icons stand in the order of Customer::kind, company first and person second.
      qvimagelist()->smallicons = {QIcon(square(QColor(40, 110, 200), 16)), QIcon(square(QColor(220, 140, 30), 16))};
    }
    list->set_showicons(1);
    for (const Customer& c : kCustomers) {
      const int n = list->AddData(std::string(c.code), c.name, c.kind);
      // subItem counts from the column after the first: 1 is "Code", added as column 2, and 2 is
      // "City", added as column 3. The name itself went in with AddData.
      list->subItem(n, 1, c.code);
      list->subItem(n, 2, c.city);
    }
    list->sort(1);
    list->setDragDrop(std::string("customers"), std::string(""));
  }
  CQvListBox* list;
};

// Takes customers dropped on the order's customer field.
class CustomerDrop : public QObject {
 public:
  CustomerDrop(OrderForm& form) : QObject(form.txtCustomer), form_(&form) {}

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Answering false passes the event on to the field's own handling.
        if (!drag->mimeData()->hasText()) return false;
        drag->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasText()) return false;
        drop->acceptProposedAction();
        const std::string keys = drop->mimeData()->text().toStdString();
        // Several keys arrive one to a line: "C001\nC003" gives "C001". Without a newline find
        // answers npos, and substr takes the whole text.
        const std::string first = keys.substr(0, keys.find('\n'));
        desktop::dispatch([this, first] {
          if (!form_) return;
          form_->txtCustomer->SetValue(first);
          form_->actions.push_back("customer dropped " + first);
        });
        return true;
      }
      default: return false;
    }
  }

 private:
  QPointer<OrderForm> form_;
};

}  // namespace

QVFrmToolBar* make_order_toolbar(OrderForm& form) {
  // The registered name is the program and the handler given to Init below, joined by a dot and in
  // upper case; the two have to stay in step.
  names::text_procedures().add("ORDERS.TBHANDLER", toolbar_handler);
  auto* bar = new QVFrmToolBar;
  bar->SetName("tbOrders");
  bar->Init("tbhandler", "ORDERS");
  static const std::string kPictures[] = {"new", "save", "delete", "print", "mail"};
  const QColor colours[] = {QColor(60, 160, 60), QColor(40, 110, 200), QColor(200, 50, 50), QColor(90, 90, 90),
                            QColor(150, 90, 170)};
  const std::string dir = QDir::tempPath().toStdString();
  bar->AddStart("ORDERS");
  const char* tips[] = {"New order", "Save the order", "Delete the order", "Print the order",
                        "Send the order by mail"};
  for (int i = 0; i < 5; ++i) {
    // Index 3 is "print", so the separator parts the editing buttons from print and mail.
    if (i == 3) bar->AddSeparator("sepPrint");
    const std::string picture = dir + "/qv_orders_" + kPictures[i] + ".png";
    // The button takes its picture as a path, so the file is written before Add.
    square(colours[i], 20).save(QString::fromStdString(picture));
    // The last argument is the word that toolbar_handler compares: "new" makes the button "btnnew"
    // with the word "NEW". A new picture name therefore needs a branch there, and a colour and a
    // tip at the same index.
    bar->Add("btn" + kPictures[i], picture, tips[i], true, values::upper(kPictures[i]));
  }
  bar->AddEnd();
  qv_frmtbar() = bar;
  // With bar as the context object the connection ends if the bar goes first, so Disable is not
  // called on a deleted bar.
  QObject::connect(&form, &QObject::destroyed, bar, [bar] { bar->Disable(); });
  return bar;
}

QVMenuBar* make_order_menu(OrderForm& form) {
  // The "Customer list" item below calls this method by its name in a text, so a renaming has to
  // change both.
  form.methods().declare("ShowCustomers", [](const std::vector<forms::Variant>&) {
    QVForm* list = make_customer_list();
    list->Show();
    return forms::Variant{};
  });
  auto* menu = new QVMenuBar(&form);
  menu->SetName("mnuOrder");
  // In the prompts "\<" stands before the access key, as in FoxPro menus: "Cu\<t" is reached with
  // t.
  menu->AddPad("Edit", "padEdit", "popEdit", "\\<Edit", 1, "");
  menu->AddSystemBar("EditCut", "popEdit", "_MED_CUT", "Cu\\<t", 1, "");
  menu->AddSystemBar("EditCopy", "popEdit", "_MED_COPY", "\\<Copy", 1, "");
  menu->AddSystemBar("EditPaste", "popEdit", "_MED_PASTE", "\\<Paste", 1, "");
  menu->AddSeparatorBar("EditSep", "popEdit", 4);
  menu->AddSystemBar("EditAll", "popEdit", "_MED_SLCTA", "Select \\<all", 1, "");
  menu->AddPad("Customers", "padCustomers", "popCustomers", "C\\<ustomers", 1, "");
  menu->AddBar("CustomersList", "popCustomers", 1, "Customer \\<list...", 1, "CTRL+L", "thisform.ShowCustomers()");
  menu->Render();
  return menu;
}

QVForm* make_customer_list() {
  // The name searched for is the one CustomerListForm sets on itself; while such a form is found,
  // it is answered again and no second list is made.
  if (auto* open = dynamic_cast<QVForm*>(desktop::find_form("frmCustomers"))) return open;
  return forms::create<CustomerListForm>();
}

CQvListBox* customer_list_of(QVForm& form) {
  auto* list = dynamic_cast<CustomerListForm*>(&form);
  return list ? list->list : nullptr;
}

void accept_customer_drops(OrderForm& form) {
  form.txtCustomer->setAcceptDrops(true);
  // installEventFilter takes no ownership; the filter is a child of txtCustomer and is deleted
  // with it.
  form.txtCustomer->installEventFilter(new CustomerDrop(form));
}
