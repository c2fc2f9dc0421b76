// The report parameter dialog: the base class of the application's reports. A report
// overrides Ask (its asks, then EndAsk), InitRPT and Layout; Run() shows the dialog, waits in
// its own event loop until Ok, Cancel or the close box ends it, and then runs InitRPT and
// Layout when the user confirmed. usercancel tells the calling program which it was. A
// report that keeps the default Ask runs at once, without showing anything.
//
// Each ask is a label and an input bound to a variable by name (platform/names): a text box
// that edits the variable, or a drop-down list that writes its item's value into it when it
// loses the focus.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "runtime/qvform/controls/cqvcommandbutton.h"
#include "runtime/qvform/controls/cqvlabel.h"

class CQVReport;

class CQVAskLabel : public CQVLabel {
 public:
  explicit CQVAskLabel(forms::Container* parent) : CQVLabel(parent) {}
  void Init(const std::string& text, int top);
  int GetWidth() const;
};

class CQVAskTextBox : public QLineEdit, public forms::Control {
 public:
  explicit CQVAskTextBox(CQVReport* report);
  double qvlength = 0;

  void Init(int top, const std::string& variable, const std::string& picture);
  int GetWidth(const std::string& mask) const;
  // A picture "@codes mask" gives the format codes and the mask; one without "@" is all mask.
  static void SplitPic(const std::string& picture, std::string& mask, std::string& format);
  const std::string& format() const { return format_; }

  bool HasValue() const override { return true; }
  forms::Variant Value() const override { return text().toStdString(); }
  void LostFocus() override;

 private:
  CQVReport* report_;
  std::string variable_;
  std::string format_;
  std::string mask_;
};

class CQVAskComboBox : public QComboBox, public forms::Control {
 public:
  explicit CQVAskComboBox(forms::Container* parent);
  std::vector<std::string> qv_data{""};
  std::string qvcontrolsource;

  void Init(int top, const std::string& variable, const std::string& range);
  int GetWidth() const;
  // Splits a range ("Si;S;No;N") into descriptions and values: ";" and the blank both
  // switch between a description and its value.
  static void ParseRange(const std::string& range, std::vector<std::string>& descriptions,
                         std::vector<std::string>& values);
  void GotFocus() override { SetValue(); }
  // Selects the (last) item whose value is the variable's text, trailing blanks aside.
  void SetValue();
  // Writes the selected item's value into the variable; nothing when it has none.
  void LostFocus() override;

 private:
  std::vector<bool> has_value_;
};

class CQVReport : public forms::Form {
 public:
  explicit CQVReport(bool confirm_mode = false);

  std::string qv_dvc = "SCR";
  double p_lines = 0;
  std::string qv_out = "SCR";
  double qv_page = 0;
  double qvlastask = 0;
  bool qvtoprint = false;
  bool qv_init_activate = true;
  std::string qv_currentevent;
  std::string i;
  double qvprnobj = 0;

  CQVRect* qv_rct;
  CQVCommandButton* qv_ok;
  CQVCommandButton* qv_cancel;

  // Shows the dialog and waits until it ends; then InitRPT and Layout when confirmed.
  // Answers qvtoprint. More than 99 asks is refused with a message (nothing runs).
  bool Run();

  void Activate() override;
  void Destroy() override;
  void QueryUnload() override;
  virtual void Ask();
  virtual void InitRPT() {}
  virtual void Layout() {}
  void AddAskCombo(const std::string& text, const std::string& variable, const std::string& range);
  void AddAsk(const std::string& text, const std::string& variable, const std::string& picture);
  void EndAsk();
  void ReleaseAll();
  void SetEvent(const std::string& name) { qv_currentevent = name; }
  void EndEvent() { qv_currentevent.clear(); }
  void SaveFocus(double) {}

  // While the dialog runs without confirmation of full inputs, an input filled to its end
  // moves the focus on.
  bool confirm_off() const { return confirm_off_; }

 private:
  template <class Input, class... A>
  void add_ask(const std::string& text, const char* prefix, A&&... args);
  bool confirm_off_;
  bool loop_ = false;
  bool ended_ = false;
  bool refused_ = false;
};
