/*
 * Checks two lookups by name that ignore case: a property table bound to plain variables, and
 * dotted paths that go down through nested containers to a control. Setting a property writes to
 * the bound variable, converted to its type. Reading an unknown property gives an empty value and
 * an unknown path a null pointer, but setting an unknown property raises an error.
 */
#include <gtest/gtest.h>

#include "platform/desktop/errors.h"
#include "tests/platform/forms/test_controls.h"

namespace {

TEST(Members, PropertiesByNameInAnyCaseOfTheKindsTheyHold) {
  forms::Properties p;
  bool flag = false;
  int whole = 0;
  std::string text;
  p.bind("qv_flag", flag);
  p.bind("qv_whole", whole);
  p.bind("qv_text", text);
  // The variable's type decides: 1.0 becomes true, "42" becomes 42 and 2.5 becomes "2.5". Reading
  // the int gives back a double.
  p.set("QV_FLAG", 1.0);
  p.set("qv_Whole", std::string("42"));
  p.set("qv_text", 2.5);
  EXPECT_TRUE(flag);
  EXPECT_EQ(whole, 42);
  EXPECT_EQ(text, "2.5");
  EXPECT_EQ(p.get("qv_whole"), forms::Variant(42.0));
  EXPECT_FALSE(p.get("qv_none").has_value());
  try {
    p.set("qv_none", 1.0);
    FAIL();
  } catch (const desktop::RuntimeError& e) {
    EXPECT_EQ(e.number(), 1734);
    EXPECT_EQ(e.message(), "Property QV_NONE is not found.");
  }
}

TEST(Members, MemberPathsReachControlsThroughContainers) {
  struct Page : QWidget, forms::Control, forms::Container {
    Page(forms::Container* parent, const std::string& name)
        : QWidget(parent->container_widget()), forms::Control(this, parent, "Page"), forms::Container(this) {
      SetName(name);
    }
    // Deletes the contained controls while the widget and container bases still exist.
    ~Page() override { delete_controls(); }
    forms::Form* form() override { return Control::form(); }
    forms::Container* as_container() override { return this; }
  };
  auto* form = forms::create<forms::Form>();
  auto* pgf1 = new Page(form, "pgf1");
  auto* page1 = new Page(pgf1, "page1");
  auto* name = new Edit(page1, "txtName");
  new Edit(form, "txtTop");
  EXPECT_EQ(form->member_path("pgf1.page1.txtName"), name);
  EXPECT_EQ(form->member_path("PGF1.Page1.TXTNAME"), name);
  EXPECT_EQ(name->form(), form);
  EXPECT_EQ(form->member_path("pgf1.page2.txtName"), nullptr);
  EXPECT_EQ(form->member_path("txtTop.x"), nullptr);
  // Positions count from 1 and skip nested controls: pgf1 is 1, txtTop is 2.
  EXPECT_EQ(form->control_at(2)->Name(), "txtTop");
  EXPECT_EQ(form->control_at(2)->TabIndex(), 2);
  EXPECT_EQ(form->control_at(3), nullptr);
  EXPECT_EQ(name->get_property("name"), forms::Variant(std::string("txtName")));
  name->set_property("Width", 0.0);
  EXPECT_EQ(name->Width(), 0);
  delete form;
}

}  // namespace
