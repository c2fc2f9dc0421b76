// The push button of generated forms and of the runtime's dialogs, and the prompt
// button that stands beside its field. A button holds no value: it takes the focus,
// never fails validation and loads nothing. What a press does is the generated form's
// (Click).
#pragma once

#include <QPushButton>
#include <string>

#include "runtime/qvform/controls/cqvcontrol.h"

class CQVCommandButton : public QPushButton, public CQVControl {
 public:
  explicit CQVCommandButton(forms::Container* parent, const QString& caption = {});

  int qv_butt_lstv = 0;

  std::string Caption() const { return text().toStdString(); }
  void SetCaption(const std::string& caption) { setText(QString::fromStdString(caption)); }
  // The press; the generated subclass fills it.
  virtual void Click() {}

  // QVGotFocus, then any binding of the Enter key goes, so that Enter acts on the button.
  void GotFocus() override;
  void QVGotFocus() override {}
  // Gives the button the focus whatever the form's qv_setfocus_allowed; the form's
  // qv_newlastvld becomes qvobjorder - 1.
  void QVSetFocus() override;
  void LoadObj(int) override {}
  void UpdObj(const std::string& mode) override;
  void SetTabOrder() override {}
  // A button does not load itself when it is created.
  void Init() override {}
};

class CQVPromptButton : public CQVCommandButton {
 public:
  explicit CQVPromptButton(forms::Container* parent, const QString& caption = {});

  std::string qvcontrolsource;
  double qvdeltax = 0;
  double qvdeltay = 0;

  // Stands at the right edge of the field qvcontrolsource names (a path from the form)
  // and takes its visibility and enabled state; nothing when qvcontrolsource is empty.
  void Refresh() override;
};
