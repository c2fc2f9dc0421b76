// What the order program adds around its order form: the form toolbar (new, save, delete,
// print) with the program's handler, the menu built by the menu model (the editing items
// and the customer list), and the customer list from which a customer is dragged onto
// the order's customer field.
#pragma once

class OrderForm;
class QVFrmToolBar;
class QVMenuBar;
class CQvListBox;
class QVForm;

// The toolbar of the order form; its clicks run the handler "tbhandler" of the program
// "ORDERS", which the call registers: NEW, SAVE, DELETE, PRINT and MAIL (send the order by
// mail) act on the active order form, each noted in its actions as "toolbar NEW" and so on.
// The toolbar is held in qv_frmtbar, which the main order form releases when it goes.
QVFrmToolBar* make_order_toolbar(OrderForm& form);
// The menu model of the order form, rendered after the form's own pads.
QVMenuBar* make_order_menu(OrderForm& form);
// The customer list: a form with a list of customers (code, name, city, an icon by
// kind) whose items may be dragged.
QVForm* make_customer_list();
CQvListBox* customer_list_of(QVForm& form);
// The order's customer field takes a customer dropped on it: the first key dropped.
void accept_customer_drops(OrderForm& form);
