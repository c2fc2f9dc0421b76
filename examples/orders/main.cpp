// The order program: the entry routine registers the order form as its main form, shows
// it with the status toolbar and runs the main loop until the form is released.
#include <QDate>
#include <QPoint>
#include <QPointer>
#include <filesystem>

#include "examples/orders/order_data.h"
#include "examples/orders/order_form.h"
#include "examples/orders/order_tools.h"
#include "platform/desktop/errors.h"
#include "platform/desktop/main_window.h"
#include "platform/forms/main_form.h"
#include "platform/values/values.h"
#include "runtime/qvform/qvtoolbar.h"
#include "startup/ground/shared.h"

int main() {
  desktop::ensure_application();
  shared().qv_curr_main = "ORDERS";
  shared().qv_msgl = "eng";
  values::set_date_format(shared().qv_global_date);  // dates typed and shown day first
  forms::set_running_program("ORDERS");
  try {
    desktop::main_window().setWindowTitle("Orders");
    desktop::main_window().show();
    create_qvtb()->ShowSB();
    // The example's database in the working directory, made there on the first run.
    make_order_data(std::filesystem::current_path());
    set_order_data_dir(std::filesystem::current_path());
    OrderForm* form = forms::create<OrderForm>();
    forms::set_main_form(form);
    make_order_toolbar(*form);
    make_order_menu(*form);
    accept_customer_drops(*form);
    // Closing the main window closes the order form as its close box does, so that no
    // program is left running without a window.
    desktop::set_shutdown_hook([order = QPointer<OrderForm>(form)] {
      if (order)
        order->close();
      else
        forms::end_main_events();
    });
    form->txtDate->SetValue(QDate::currentDate().toString("dd/MM/yyyy").toStdString());
    form->LoadObj(2);
    // The example opens the customer's latest order.
    form->txtCustomer->SetValue(std::string("Customer 1"));
    form->txtReference->SetValue(std::string("1004"));
    form->LoadGrids();
    // Inside the main window, below its menu bar and the form toolbar docked under it.
    form->move(desktop::main_window().geometry().topLeft() + QPoint(40, 100));
    form->Show();
    forms::read_main_events();
  } catch (const desktop::ProgramEnd& end) {
    return end.status;
  }
  return 0;
}
