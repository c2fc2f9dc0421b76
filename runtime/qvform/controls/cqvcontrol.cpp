/*
 * Gives the default behaviour of the control protocol, from which the concrete controls depart by
 * overriding. Init loads the control and then sets its tab order, both through virtual calls, so a
 * subclass changes the steps without replacing Init. Loading and updating also reset a flag on the
 * owning QVForm, and skip that when there is none.
 */
#include "runtime/qvform/controls/cqvcontrol.h"

#include "platform/forms/container.h"
#include "runtime/qvform/form/focus_procedures.h"
#include "runtime/qvform/form/qvform.h"

CQVControl::CQVControl(QWidget* widget, forms::Container* parent, std::string base_class, int declares)
    : forms::Control(widget, parent, std::move(base_class)) {
  forms::Properties& p = properties();
  p.bind("qv_level", qv_level);
  p.bind("qv_tab_count", qv_tab_count);
  p.bind("qv_noacc_cond", qv_noacc_cond);
  p.bind("qv_container_ctrl", qv_container_ctrl);
  p.bind("qvobjorder", qvobjorder);
  // The fields exist in every control; the mask decides which can be reached by name. With kMarks
  // | kFrmNo, which is 3, the marks and qv_ctrl_frmno are bound but qv_valid_setfocus is not.
  if (declares & kMarks) {
    p.bind("qv_ctrl_modif", qv_ctrl_modif);
    p.bind("qv_field_saved", qv_field_saved);
  }
  if (declares & kFrmNo) p.bind("qv_ctrl_frmno", qv_ctrl_frmno);
  if (declares & kValidSetFocus) p.bind("qv_valid_setfocus", qv_valid_setfocus);
}

// Null is a normal answer, so callers test it before use.
QVForm* CQVControl::thisform() const { return dynamic_cast<QVForm*>(form()); }

bool CQVControl::CanActivate() { return QVIsActive(*this); }
bool CQVControl::IsActive() { return QVIsActive(*this); }

void CQVControl::LoadObj(int kind) {
  (void)kind;
  LoadOld();
  if (QVForm* f = thisform()) f->qv_is_updated = false;
}

bool CQVControl::ValidObj() {
  WriteObj("");
  return true;
}

void CQVControl::UpdObj(const std::string& mode) {
  (void)mode;
  qv_ctrl_modif = false;
  if (QVForm* f = thisform()) f->qv_is_updated = false;
}

void CQVControl::SetTabOrder() { qv_ctrl_frmno = qvobjorder; }

void CQVControl::QVSetFocus() {
  if (QVForm* f = thisform()) IQVSetFocus(*this, *f);
}

void CQVControl::QVGotFocus() {
  // A parent that is itself a protocol control records the focus; otherwise the form does, but
  // only as the direct parent.
  if (auto* c = dynamic_cast<CQVControl*>(parent())) {
    c->SaveFocus(TabIndex());
  } else if (QVForm* f = thisform(); f != nullptr && parent() == f) {
    f->SaveFocus(TabIndex());
  }
}

void CQVControl::Init() {
  LoadObj(2);
  SetTabOrder();
}

names::Value field_value_of(const forms::Variant& value) {
  return std::visit(
      [](const auto& v) -> names::Value {
        // Every other alternative must convert to names::Value, or this does not compile.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
          return names::Null{};
        } else {
          return v;
        }
      },
      value);
}

CQVControl* qv_control(const forms::Container& parent, int position) {
  return dynamic_cast<CQVControl*>(parent.control_at(position));
}
