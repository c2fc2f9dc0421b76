#include "startup/messages.h"

#include <QListWidget>

#include "platform/desktop/main_window.h"
#include "platform/values/text.h"

void qv_msgw(const values::Value& value) { qv_rmsgw(values::rtrim(values::value_to_text(value))); }

void qv_rmsgw(const std::string& text) {
  if (QWidget* window = desktop::find_form("qvReorgWindow"))
    if (auto* log = window->findChild<QListWidget*>("output")) log->addItem(QString::fromStdString(text));
}

void qvauxwin(const std::string&) {}

void qv_bordw(double, double, double, double, const std::string&, bool, const std::string&, int) {}
