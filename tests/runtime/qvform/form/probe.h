// A form of protocol controls for the form's tests: fields that record what the form
// asks of them and answer as the test sets them up.
#pragma once

#include <QLineEdit>
#include <string>
#include <vector>

#include "platform/forms/container.h"
#include "runtime/qvform/controls/cqvdatacontrol.h"
#include "runtime/qvform/controls/cqvlabel.h"
#include "runtime/qvform/form/qvform.h"

// Every call the probes record, as "name.Call arg".
inline std::vector<std::string>& calls() {
  static std::vector<std::string> log;
  return log;
}

class Probe : public QLineEdit, public CQVDataControl {
 public:
  Probe(forms::Container* parent, const std::string& name, int level = 1)
      : QLineEdit(parent->container_widget()), CQVDataControl(this, parent, "Textbox") {
    SetName(name);
    qv_level = level;
    setGeometry(10, 10 + 26 * parent->ControlCount(), 120, 22);
  }
  bool valid = true;
  bool ends_level = false;

  bool HasValue() const override { return true; }
  forms::Variant Value() const override { return text().toStdString(); }
  bool HasReadOnly() const override { return true; }
  bool ReadOnly() const override { return isReadOnly(); }
  void LoadObj(int kind) override {
    const QVForm* f = thisform();
    calls().push_back(Name() + ".LoadObj " + std::to_string(kind) + " " + (f ? f->qv_mode : ""));
    CQVDataControl::LoadObj(kind);
  }
  bool ValidObj() override {
    calls().push_back(Name() + ".ValidObj");
    if (ends_level) thisform()->qv_end_level_focus = 1;
    return valid;
  }
  bool InitLevel(int level) override {
    calls().push_back(Name() + ".InitLevel " + std::to_string(level));
    return valid;
  }
  bool CheckTables() override {
    calls().push_back(Name() + ".CheckTables");
    return valid;
  }
  void UpdObj(const std::string& mode) override {
    calls().push_back(Name() + ".UpdObj " + mode);
    CQVDataControl::UpdObj(mode);
  }

 protected:
  std::string selected_text() const override { return selectedText().toStdString(); }
  void replace_selection(const std::string& text) override { insert(QString::fromStdString(text)); }
};

// Sets each control's position: qvobjorder p and tab index p - qvctrlskip.
inline void number_positions(QVForm& form) {
  for (int p = 1; p <= form.ControlCount(); ++p) {
    CQVControl* c = form.control(p);
    c->qvobjorder = p;
    c->SetTabIndex(p - form.qvctrlskip);
    c->SetTabOrder();
  }
}
