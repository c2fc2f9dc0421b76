/*
 * Puts a line edit behind the form's control protocol: its text serves as the Value property, and
 * WriteObj copies that text to the string variable.
 */
#include "examples/orders/order_field.h"

#include "platform/forms/container.h"

OrderField::OrderField(forms::Container* parent, const std::string& name, Rule rule)
    : QLineEdit(parent->container_widget()), CQVDataControl(this, parent, "Textbox"), rule_(std::move(rule)) {
  SetName(name);
  properties().declare(
      "Value", [this] { return Value(); }, [this](const forms::Variant& v) { SetValue(v); });
  properties().bind("variable", variable);
  QObject::connect(this, &QLineEdit::textEdited, [this] { user_changed(); });
}

// setText does not emit textEdited, so a value set by code bypasses user_changed and raises
// ProgrammaticChange instead.
void OrderField::SetValue(const forms::Variant& value) {
  setText(QString::fromStdString(forms::to_text(value)));
  raise_event([this] { ProgrammaticChange(); });
}

bool OrderField::ValidObj() {
  WriteObj("");
  ++validations;
  return !rule_ || rule_(text().toStdString());
}

void OrderField::WriteObj(const std::string&) { variable = text().toStdString(); }
