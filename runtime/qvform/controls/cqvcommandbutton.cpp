/*
 * Connects a Qt push button to the control protocol, and keeps a prompt button placed beside its
 * field. A press and a call of the Click method by name both end in the virtual Click, which a
 * subclass overrides. The prompt button copies position and state from its field only when Refresh
 * runs, so it has to be refreshed after the field moves or changes.
 */
#include "runtime/qvform/controls/cqvcommandbutton.h"

#include <cmath>

#include "platform/desktop/errors.h"
#include "platform/desktop/key_labels.h"
#include "platform/forms/container.h"
#include "runtime/qvform/form/qvform.h"

CQVCommandButton::CQVCommandButton(forms::Container* parent, const QString& caption)
    : QPushButton(caption, parent->container_widget()), CQVControl(this, parent, "Commandbutton", kMarks) {
  qv_tab_count = false;
  // Qt makes buttons in a dialog auto-default, which would let Enter press them from another
  // control.
  setAutoDefault(false);
  properties().declare(
      "Caption", [this] { return forms::Variant(Caption()); },
      [this](const forms::Variant& v) { SetCaption(forms::to_text(v)); });
  methods().declare("Click", [this](const std::vector<forms::Variant>&) {
    Click();
    return forms::Variant{};
  });
  // A press by the user goes through raise_event, unlike the method declared above, which calls
  // Click directly.
  QObject::connect(this, &QPushButton::clicked, [this] { raise_event([this] { Click(); }); });
}

void CQVCommandButton::GotFocus() {
  QVGotFocus();
  desktop::clear_key_label("ENTER");
}

void CQVCommandButton::QVSetFocus() {
  SetFocus();
  if (QVForm* f = thisform()) f->qv_newlastvld = qvobjorder - 1;
}

void CQVCommandButton::UpdObj(const std::string&) {
  qv_ctrl_modif = false;
  if (QVForm* f = thisform()) f->qv_is_updated = false;
}

CQVPromptButton::CQVPromptButton(forms::Container* parent, const QString& caption) : CQVCommandButton(parent, caption) {
  properties().bind("qvcontrolsource", qvcontrolsource);
  properties().bind("qvdeltax", qvdeltax);
  properties().bind("qvdeltay", qvdeltay);
}

void CQVPromptButton::Refresh() {
  if (qvcontrolsource.empty()) return;
  forms::Form* f = form();
  // A control without a form ends in the same error as an unknown path. The lines below use field
  // unchecked and rely on raise not returning.
  forms::Control* field = f != nullptr ? f->member_path(qvcontrolsource) : nullptr;
  if (field == nullptr)
    desktop::raise(desktop::error::kVariableNotFound, "Object " + qvcontrolsource + " is not found.");
  SetTop(field->Top() + static_cast<int>(std::lround(qvdeltay)));
  // With a field at Left 100, Width 80 and qvdeltax 4.6, the offset rounds to 5 and the button
  // stands at 185.
  SetLeft(field->Left() + field->Width() + static_cast<int>(std::lround(qvdeltax)));
  SetVisible(field->Visible());
  SetEnabled(field->Enabled());
}
