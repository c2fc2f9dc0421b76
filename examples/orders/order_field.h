// An input field of the order form, written as generated code writes a protocol
// control: a line edit that answers the control protocol, with a validation rule.
#pragma once

#include <QLineEdit>
#include <functional>
#include <string>

#include "runtime/qvform/controls/cqvdatacontrol.h"

class OrderField : public QLineEdit, public CQVDataControl {
 public:
  // A validation rule answers whether the text is valid.
  using Rule = std::function<bool(const std::string& text)>;

  OrderField(forms::Container* parent, const std::string& name, Rule rule = {});

  // The number of validations so far, and the variable the field writes to.
  int validations = 0;
  std::string variable;

  bool HasValue() const override { return true; }
  forms::Variant Value() const override { return text().toStdString(); }
  void SetValue(const forms::Variant& value) override;
  bool HasReadOnly() const override { return true; }
  bool ReadOnly() const override { return isReadOnly(); }

  // WriteObj(""), then the rule's answer.
  bool ValidObj() override;
  // The value goes to the field's variable.
  void WriteObj(const std::string& mode) override;
  void LoadLocalVar() override { WriteObj(""); }

 protected:
  std::string selected_text() const override { return selectedText().toStdString(); }
  void replace_selection(const std::string& text) override { insert(QString::fromStdString(text)); }

 private:
  Rule rule_;
};
