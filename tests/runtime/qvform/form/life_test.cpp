/*
 * Tests parts of a form's life outside loading and focus: the action value it shares with its
 * caller, properties set by base class, and key bindings tied to forms. Key bindings are global to
 * the program, so the tests that use them clear them before they end.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "platform/desktop/key_labels.h"
#include "platform/names/variables.h"
#include "runtime/qvform/controls/cqvcommandbutton.h"
#include "tests/runtime/qvform/form/probe.h"

namespace {

TEST(FormLife, GetActionAndSetActionUseTheCallersVariable) {
  std::unique_ptr<QVForm> form(forms::create<QVForm>());
  EXPECT_EQ(form->getAction(), 0);
  form->setAction(5);
  EXPECT_EQ(form->getAction(), 0) << "without a variable the value is lost";
  {
    // The variable lives until this block closes, after which getAction is back to 0.
    names::Scope caller;
    caller.declare("ulk_opcion", 0.0);
    form->setAction(5);
    EXPECT_EQ(form->getAction(), 5);
    EXPECT_EQ(form->ulk_opcion, 0) << "the property is not involved";
  }
  EXPECT_EQ(form->getAction(), 0);
}

TEST(FormLife, SetPropertyEvaluatesTheValueForEveryControlOfTheBaseClass) {
  std::unique_ptr<QVForm> form(forms::create<QVForm>());
  auto* a = new Probe(form.get(), "a");
  auto* b = new Probe(form.get(), "b");
  auto* button = new CQVCommandButton(form.get(), "Ok");
  a->SetWidth(50);
  b->SetWidth(50);
  button->SetWidth(50);
  form->qv_curr_level = 2;
  // The value is an expression evaluated against the form: 40 + 2 * 10 gives 60. The base class is
  // matched without regard to case, and the button, being of another class, keeps its 50.
  form->SetProperty("textbox", "Width", "40 + thisform.qv_curr_level * 10");
  EXPECT_EQ(a->Width(), 60);
  EXPECT_EQ(b->Width(), 60);
  EXPECT_EQ(button->Width(), 50);
  form->SetProperty("TEXTBOX", "Enabled", ".F.");
  EXPECT_FALSE(a->Enabled());
}

TEST(FormLife, DestroyTakesTheFormsKeyBindingsAwayAndPutsBackWhatTheyReplaced) {
  desktop::clear_all_key_labels();
  // Bound with no owner, so it outlasts both forms and can come back when the first form's F5
  // goes.
  desktop::on_key_label(
      "F5", [] {}, nullptr, "DO refresh");
  std::unique_ptr<QVForm> first(forms::create<QVForm>());
  std::unique_ptr<QVForm> second(forms::create<QVForm>());
  desktop::on_key_label(
      "F5", [] {}, first.get(), "first's F5");
  desktop::on_key_label(
      "F6", [] {}, second.get(), "second's F6");
  first->Release();
  EXPECT_EQ(desktop::key_label_command("F5"), "DO refresh");
  EXPECT_EQ(desktop::key_label_command("F6"), "second's F6") << "the bindings of forms still open stay";
  second->Release();
  EXPECT_FALSE(desktop::key_label_bound("F6"));
  // Releasing a form just schedules its deletion. It happens here, so the smart pointers must then
  // give up their pointers, or the forms would be deleted twice.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  first.release();
  second.release();
  desktop::clear_all_key_labels();
}

TEST(FormLife, ACommandButtonTakingTheFocusClearsTheEnterBinding) {
  std::unique_ptr<QVForm> form(forms::create<QVForm>());
  new Probe(form.get(), "field");
  auto* button = new CQVCommandButton(form.get(), "Ok");
  number_positions(*form);
  form->Show();
  desktop::on_key_label(
      "ENTER", [] {}, form.get(), "edit box's Enter");
  // The binding belongs to the same form, so it is the focus change that removes it, not a
  // release.
  button->SetFocus();
  EXPECT_FALSE(desktop::key_label_bound("ENTER"));
  desktop::clear_all_key_labels();
}

}  // namespace
