// QVForm: focus navigation, and the procedures through which controls join it.
#include "platform/values/text.h"
#include "runtime/qvform/controls/cqvcontrol.h"
#include "runtime/qvform/form/focus_procedures.h"
#include "runtime/qvform/form/qvform.h"

namespace {

bool is_container_kind(const CQVControl& c) {
  const std::string base = values::upper(c.BaseClass());
  return base == "GRID" || base == "PAGEFRAME";
}

// Switches the form's focus permission off for a scope and on again at its end.
class FocusHold {
 public:
  FocusHold(QVForm& form, bool hold) : form_(form), hold_(hold) {
    if (hold_) form_.qv_setfocus_allowed = false;
  }
  ~FocusHold() { form_.qv_setfocus_allowed = true; }
  FocusHold(const FocusHold&) = delete;
  FocusHold& operator=(const FocusHold&) = delete;

 private:
  QVForm& form_;
  bool hold_;
};

}  // namespace

void QVForm::SetFocus() { SetFocusEnabled(1, 0, 1, true, false); }

bool QVForm::SetFocusEnabled(int tab_index, int offset, int step, bool validate, bool wrap, bool same_level) {
  if (!qv_setfocus_allowed) return true;
  FocusHold hold(*this, !validate);
  int p = tab_index + offset + qvctrlskip;
  const CQVControl* start = control(tab_index + qvctrlskip);
  const int start_level = start != nullptr ? start->qv_level : 0;
  const int passes = wrap ? 2 : 1;
  for (int pass = 1; pass <= passes; ++pass) {
    while (p >= 1 && p <= ControlCount()) {
      CQVControl* c = control(p);
      if (c != nullptr) {
        if (same_level && c->qv_level != start_level) return false;
        if (!c->qv_noacc_cond && (c->IsActive() || (c->qv_level != start_level && c->CanActivate()))) {
          c->SetFocus();
          return true;
        }
        if (step > 0) {
          if (validate) {
            if (c->ValidObj()) {
              qv_lastvld = p;
            } else {
              // Back to the failed control or the nearest active one before it; when
              // there is none the focus stays where it was and nothing is lost.
              return SetFocusEnabled(c->TabIndex(), 0, -1, true, false);
            }
          } else if (qv_lastvld > p - 1) {
            qv_lastvld = p - 1;
          }
        }
      }
      p += step;
    }
    p = step < 0 ? ControlCount() : qvctrlskip + 1;
  }
  return false;
}

void QVForm::RestoreFocus(const std::string& origin) {
  if (!qv_setfocus_allowed || qv_last_focus == -1) return;
  if (!values::alltrim(origin).empty()) {
    const forms::Form* active = forms::active_form();
    if (active == nullptr || values::alltrim(active->Name()) != values::alltrim(origin)) return;
  }
  CQVControl* c = control(qv_last_focus + qvctrlskip);
  if (c == nullptr) return;
  if (is_container_kind(*c))
    c->RestoreFocus();
  else
    c->SetFocus();
}

bool QVForm::PreviousTab(int position) {
  for (int p = position - 1; p >= 1; --p) {
    CQVControl* c = control(p);
    if (c == nullptr || values::upper(c->BaseClass()) == "LABEL") continue;
    if (c->IsActive()) return values::upper(c->BaseClass()) == "PAGEFRAME";
  }
  return false;
}

bool GotFocusControl(CQVControl& control, QVForm& form) {
  form.qv_ctrreadkey = 0;
  const int result = form.ValidObj2(form.qv_lastvld, control.qv_ctrl_frmno, control.qvobjorder);
  if (result >= 0) {
    form.qv_exit_gotfocus = true;
    form.SetLockScreen(false);
    // When no control before the failed one can take the focus, the control being
    // entered keeps it.
    return form.SetFocusEnabled(result, 0, -1, true, false);
  }
  if (result == -2) form.qv_exit_gotfocus = true;
  return false;
}

void IQVSetFocus(CQVControl& control, QVForm& form) {
  if (form.qv_setfocus_allowed) {
    control.SetFocus();
    form.qv_manual_setfocus = true;
  }
  form.qv_newlastvld = control.qvobjorder - 1;
}

bool QVIsActive(const CQVControl& control) {
  if (!control.Enabled() || !control.Visible() || control.Width() == 0) return false;
  return !(control.HasReadOnly() && control.ReadOnly());
}
