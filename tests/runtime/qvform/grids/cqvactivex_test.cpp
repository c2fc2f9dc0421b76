/*
 * Checks a form field that hosts another widget and carries the field's value into it and back
 * out. The fixture gives each test a fresh form; the test builds the field, hands a widget to
 * SetObject() and then works from either side. A write through the field must not count as a
 * change, while a change made in the widget must mark the field and its form as modified. Tests
 * that type or move the focus also call show(), since keyboard focus needs a shown, active window.
 */
#include "runtime/qvform/grids/cqvactivex.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <memory>

#include "tests/runtime/qvform/form/probe.h"

namespace {

class ActiveX : public testing::Test {
 protected:
  void SetUp() override {
    calls().clear();
    form.reset(forms::create<QVForm>());
    form->resize(400, 300);
  }
  // The field, placed after the controls made so far.
  void make_field() {
    field = new CQVActiveX(form.get());
    field->setGeometry(10, 10 + 26 * form->ControlCount(), 150, 22);
  }
  void show() {
    number_positions(*form);
    form->Show();
    // Qt gives keyboard focus only to widgets of the active window; without this call the
    // hasFocus() checks on the hosted widget could not succeed.
    QApplication::setActiveWindow(form.get());
  }
  std::unique_ptr<QVForm> form;
  CQVActiveX* field = nullptr;
};

// A compound widget whose value lives in an inner slider, as an ActiveX control's inner object.
QWidget* compound() {
  // The frame has no value property of its own, so a value can be reached only through its slider
  // child.
  auto* outer = new QFrame;
  auto* inner = new QSlider(outer);
  inner->setRange(0, 100);
  return outer;
}

TEST_F(ActiveX, TheValueGoesThroughValueThenAChildsValueThenText) {
  make_field();
  struct Case {
    const char* hosted;
    std::function<QWidget*()> make;
    forms::Variant written;
    forms::Variant read;
    std::function<QString(QWidget*)> shown;
  };
  // What is read may differ from what was written. A spin box holds whole numbers, so 42.4 comes
  // back as 42; the slider takes the text "17" and answers the number 17; a line edit has no value
  // property, so 2.5 becomes its text and comes back as a string.
  const Case cases[] = {
      {"a spin box", [] { return new QSpinBox; }, 42.4, 42.0,
       [](QWidget* w) { return QString::number(static_cast<QSpinBox*>(w)->value()); }},
      {"a widget with a slider inside", compound, std::string("17"), 17.0,
       [](QWidget* w) { return QString::number(w->findChild<QSlider*>()->value()); }},
      {"a line edit", [] { return new QLineEdit; }, 2.5, std::string("2.5"),
       [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); }},
  };
  for (const Case& c : cases) {
    QWidget* object = c.make();
    field->SetObject(object);
    EXPECT_TRUE(field->PutValue(c.written)) << c.hosted;
    EXPECT_EQ(field->GetValue(), field_value_of(c.read)) << c.hosted;
    EXPECT_EQ(field->Value(), c.read) << c.hosted;
    EXPECT_EQ(c.shown(object).toStdString(), forms::to_text(c.read)) << c.hosted;
    EXPECT_FALSE(field->qv_ctrl_modif) << c.hosted << ": the form's own write is no change";
  }
}

TEST_F(ActiveX, AnObjectWithoutAValueAnswersFalseAndKeepsItsState) {
  make_field();
  // A plain frame has neither a value nor a text property and no child to ask, so every route to a
  // value ends without one.
  auto* frame = new QFrame;
  frame->setObjectName("frame");
  field->SetObject(frame);
  EXPECT_FALSE(field->PutValue(5.0));
  EXPECT_EQ(field->GetValue(), names::Value(false));
  EXPECT_EQ(frame->objectName(), "frame");
  field->SetObject(nullptr);
  EXPECT_FALSE(field->PutValue(5.0)) << "no object at all";
  EXPECT_EQ(field->GetValue(), names::Value(false));
}

TEST_F(ActiveX, TheValuesNotifySignalIsTheChangeEvent) {
  make_field();
  auto* spin = new QSpinBox;
  field->SetObject(spin);
  field->LoadObj(2);
  // A new spin box stands at 0, and loading takes that as the old value without marking a change.
  EXPECT_EQ(field->qv_oldvalue(), forms::Variant(0.0));
  EXPECT_FALSE(form->qv_is_updated);
  EXPECT_TRUE(field->qv_field_saved);
  // stepUp() takes the spin box from 0 to 1 and makes it emit valueChanged, the same signal a
  // user's click would cause.
  spin->stepUp();
  EXPECT_TRUE(field->qv_ctrl_modif);
  EXPECT_FALSE(field->qv_field_saved);
  EXPECT_TRUE(form->qv_is_updated);
  field->UpdObj("UPD");
  EXPECT_FALSE(field->qv_ctrl_modif);

  auto* edit = new QLineEdit;
  field->SetObject(edit);
  EXPECT_FALSE(field->qv_ctrl_modif) << "replacing the object is no change";
  spin = nullptr;
  show();
  field->SetFocus();
  QTest::keyClicks(edit, "ab");
  EXPECT_TRUE(field->qv_ctrl_modif) << "typing into the hosted line edit";
  EXPECT_EQ(field->GetValue(), names::Value(std::string("ab")));
}

TEST_F(ActiveX, ClicksAndTabGoThroughTheFormsFocusGate) {
  auto* before = new Probe(form.get(), "before");
  make_field();
  auto* edit = new QLineEdit;
  field->SetObject(edit);
  auto* after = new Probe(form.get(), "after");
  show();
  ASSERT_EQ(form->ActiveControl(), before);
  QTest::keyClicks(before, "bad");
  // From here before fails its validation, so the click must be turned back in both places: the
  // form's active control and Qt's own focus.
  before->valid = false;
  QTest::mouseClick(edit, Qt::LeftButton);
  EXPECT_EQ(form->ActiveControl(), before) << "the field before refused to let the focus go";
  EXPECT_FALSE(edit->hasFocus());
  before->valid = true;
  QTest::mouseClick(edit, Qt::LeftButton);
  EXPECT_EQ(form->ActiveControl(), field);
  EXPECT_TRUE(edit->hasFocus()) << "the hosted object holds Qt's focus";
  EXPECT_TRUE(field->CanActivate());
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(form->ActiveControl(), after);
  // The state is set on the hosted widget, not on the field; the field has to ask its object for
  // it.
  edit->setReadOnly(true);
  EXPECT_TRUE(field->ReadOnly());
  EXPECT_FALSE(field->CanActivate()) << "a read-only object cannot be entered";
}

}  // namespace
