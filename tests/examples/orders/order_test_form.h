// The order form as the order tests open it: over a fresh copy of the example's tables in
// the test's own folder, with a header that Save accepts and both grids loaded.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <filesystem>
#include <string>

#include "examples/orders/order_data.h"
#include "examples/orders/order_form.h"
#include "platform/desktop/menu_bar.h"

namespace order_testing {

// Not shown yet: each test places and shows it as it needs.
inline QPointer<OrderForm> open_order_form(const std::filesystem::path& folder) {
  desktop::empty_menu_bar();
  make_order_data(folder);
  set_order_data_dir(folder);
  QPointer<OrderForm> form = forms::create<OrderForm>();
  form->txtCustomer->SetValue(std::string("Customer 1"));
  form->txtDate->SetValue(std::string("15/03/2026"));
  form->txtReference->SetValue(std::string("1004"));
  form->LoadGrids();
  return form;
}

inline void close_order_form(QPointer<OrderForm>& form) {
  if (form) form->Release();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  desktop::empty_menu_bar();
  set_order_data_dir({});
}

}  // namespace order_testing
