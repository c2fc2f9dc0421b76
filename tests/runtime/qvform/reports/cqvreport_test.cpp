// The report parameter dialog driven headless: its layout with measured widths given by the
// test, the asks bound to variables, and Ok, Cancel and the close box against usercancel.
#include "runtime/qvform/reports/cqvreport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <map>

#include "platform/desktop/dialogs.h"
#include "platform/forms/text_measure.h"
#include "platform/names/variables.h"
#include "platform/values/values.h"
#include "startup/ground/shared.h"

namespace {

// Widths as the test says: a label's by its text, 6 pixels a character (the letter "D"
// included), lines 13 pixels high.
class Widths {
 public:
  // measure_ is declared before scoped_ because scoped_ is built from it; the reverse order of
  // destruction also ends the scope while the measure still exists.
  explicit Widths(std::map<std::string, int> texts) : measure_(6, 13, std::move(texts)), scoped_(measure_) {}

 private:
  forms::FixedTextMeasure measure_;
  forms::ScopedTextMeasure scoped_;
};

// A report whose asks and hooks the test gives.
class TestReport : public CQVReport {
 public:
  // Left empty, the report falls back on the base class's Ask. When set, it only adds the asks:
  // Ask calls EndAsk after it.
  std::function<void(TestReport&)> asks;
  std::vector<std::string> ran;
  void Ask() override {
    if (!asks) return CQVReport::Ask();
    asks(*this);
    EndAsk();
  }
  void InitRPT() override { ran.push_back("InitRPT"); }
  void Layout() override { ran.push_back("Layout"); }
};

class ReportDialog : public testing::Test {
 protected:
  void SetUp() override {
    // usercancel lives in shared state, so it is reset here to keep a cancel in one test from
    // deciding the next.
    shared() = SharedVars{};
    desktop::set_dialogs(&dialogs);
  }
  void TearDown() override {
    // The dialogs object is a member of this fixture, so the global pointer to it is dropped
    // before it dies.
    desktop::set_dialogs(nullptr);
    QApplication::processEvents();
  }
  // Runs the report, doing `then` once its dialog waits for the user.
  bool run(TestReport* report, const std::function<void(TestReport&)>& then) {
    // Run blocks until the dialog ends, so the user's actions must be queued before it. A zero
    // timer fires only when an event loop turns, which here is the dialog's own wait.
    QTimer::singleShot(0, [report, then] { then(*report); });
    return report->Run();
  }
  names::Scope scope;
  desktop::ScriptedDialogs dialogs;
};

TEST_F(ReportDialog, WithoutAsksTheReportRunsAtOnceAndShowsNothing) {
  auto* report = forms::create<TestReport>();
  std::vector<std::string> ran;
  struct Spy : TestReport {};
  EXPECT_TRUE(report->Run());
  EXPECT_FALSE(shared().usercancel);
}

TEST_F(ReportDialog, TheLayoutFollowsTheWidestLabelAndInput) {
  Widths widths({{"Desde", 60}, {"Hasta la fecha", 90}});
  auto* report = forms::create<TestReport>();
  scope.declare("desde", std::string(""));
  scope.declare("hasta", std::string(""));
  report->asks = [](TestReport& r) {
    // Labels measure 60 and 90 as given above, while the inputs are sized from the characters of
    // their masks.
    r.AddAsk("Desde", "desde", "XXXXXXXXXXXXXXX");  // 15 x 6 + 10 = 100
    r.AddAsk("Hasta la fecha", "hasta", "99999");   // 5 x 6 + 10 = 40
  };
  run(report, [](TestReport& r) {
    // The widest label, 90, puts the shared edge at 90 + 20 = 110. The widest input, 100, and 20
    // more on the right make 230.
    EXPECT_EQ(r.width(), 230);
    EXPECT_EQ(r.height(), 2 * 20 + (13 + 2) + 23 + 20) << "the asks, a label's height, the buttons, margins";
    EXPECT_EQ(r.member("qv_l1")->Height(), 13 + 2);
    EXPECT_EQ(r.qv_ok->Top(), 2 * 20 + 15 + 10);
    for (const char* label : {"qv_l1", "qv_l2"}) {
      const forms::Control* l = r.member(label);
      ASSERT_TRUE(l);
      EXPECT_EQ(l->Left() + l->Width(), 110) << label;
    }
    EXPECT_EQ(r.member("qv_tb1")->Left(), 110);
    EXPECT_EQ(r.member("qv_tb2")->Left(), 110);
    EXPECT_EQ(r.member("qv_tb2")->Top(), 40);
    EXPECT_EQ(r.ActiveControl(), r.member("qv_tb1")) << "the first input has the focus";
    // Both buttons are placed from the centre of the form, 115, which gives left edges of 16 and
    // 125.
    EXPECT_EQ(r.qv_ok->Left(), 230 / 2 - 89 - 10);
    EXPECT_EQ(r.qv_cancel->Left(), 230 / 2 + 10);
    // The callback has to finish the dialog, or Run would go on waiting and the test would hang.
    r.qv_cancel->click();
  });
}

TEST_F(ReportDialog, NarrowAsksGiveTheButtonsWidth) {
  Widths widths({{"Uno", 30}});
  auto* report = forms::create<TestReport>();
  scope.declare("a", std::string(""));
  scope.declare("b", std::string(""));
  scope.declare("c", std::string(""));
  report->asks = [](TestReport& r) {
    r.AddAsk("Uno", "a", "XXXXX");
    r.AddAsk("Uno", "b", "@!");
    r.AddAskCombo("Uno", "c", "Si;S;No;N");
  };
  run(report, [](TestReport& r) {
    // The text asks alone would need 30 + 20 + 40 + 20 = 110 pixels, so the form is held at the
    // 228 the buttons ask for.
    EXPECT_EQ(r.width(), 228);
    EXPECT_EQ(r.member("qv_tb2")->Width(), 10) << "format codes alone: an empty mask";
    ASSERT_TRUE(r.member("qv_l3"));
    // One counter numbers the asks whatever their kind: the list in third place is qv_cb3, not
    // qv_cb1, and its top is 3 x 20 = 60.
    ASSERT_TRUE(r.member("qv_cb3"));
    EXPECT_EQ(r.member("qv_cb3")->Top(), 60);
    r.qv_cancel->click();
  });
}

TEST_F(ReportDialog, PicturesSplitIntoFormatAndMask) {
  // A leading @ starts a format that runs to the first space, and the rest is the mask. Later
  // spaces stay in the mask, as in "99-99 X", and a picture without @ is all mask.
  struct Case {
    const char* picture;
    const char* format;
    const char* mask;
  } cases[] = {{"@! 99999", "@!", "99999"},
               {"@!K", "@!K", ""},
               {"9999999999", "", "9999999999"},
               {"", "", ""},
               {"@R 99-99 X", "@R", "99-99 X"}};
  for (const Case& c : cases) {
    // The outputs start as "?" so that one left unwritten fails even where an empty string is
    // expected.
    std::string mask = "?", format = "?";
    CQVAskTextBox::SplitPic(c.picture, mask, format);
    EXPECT_EQ(format, c.format) << c.picture;
    EXPECT_EQ(mask, c.mask) << c.picture;
  }
}

TEST_F(ReportDialog, RangesSplitIntoDescriptionsAndValues) {
  struct Case {
    const char* range;
    std::vector<std::string> descriptions, values;
  } cases[] = {
      {"Si;S;No;N", {"Si", "No"}, {"S", "N"}},
      {"Si S No N", {"Si", "No"}, {"S", "N"}},
      {"", {""}, {""}},
      {"Todos", {"Todos"}, {""}},
      {"A;1;B", {"A", "B"}, {"1"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> d, v;
    CQVAskComboBox::ParseRange(c.range, d, v);
    EXPECT_EQ(d, c.descriptions) << c.range;
    EXPECT_EQ(v, c.values) << c.range;
  }
}

TEST_F(ReportDialog, TheListShowsTheVariablesValueAndWritesTheChosenOne) {
  auto* report = forms::create<TestReport>();
  // The trailing blanks are deliberate: a padded "N  " must still select the entry whose value is
  // "N".
  scope.declare("pago", std::string("N  "));
  report->asks = [](TestReport& r) { r.AddAskCombo("Pagado", "pago", "Si;S;No;N"); };
  run(report, [](TestReport& r) {
    auto* list = dynamic_cast<CQVAskComboBox*>(r.member("qv_cb1"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->currentText().toStdString(), "No");
    // Entry 0 shows "Si", but what reaches the variable is its value, "S".
    list->setCurrentIndex(0);
    r.qv_ok->setFocus();
    // The form is told of the focus change as well as the widget, before Ok is clicked, as when a
    // user leaves the list.
    r.move_focus(r.qv_ok);
    r.qv_ok->click();
  });
  EXPECT_EQ(names::to_text(names::variable_value("pago")), "S");
}

TEST_F(ReportDialog, OkRunsTheReportWithWhatWasTyped) {
  auto* report = forms::create<TestReport>();
  scope.declare("desde", std::string(""));
  std::vector<std::string>* ran = &report->ran;
  report->asks = [](TestReport& r) { r.AddAsk("Desde", "desde", "@! XXXX"); };
  const bool ran_report = run(report, [](TestReport& r) {
    auto* box = dynamic_cast<QLineEdit*>(r.member("qv_tb1"));
    box->setCursorPosition(0);
    QTest::keyClicks(box, "ab12");
    // The box keeps the letters as typed. The upper case asked for by "@!" shows in the variable
    // once the dialog is confirmed: "ab12" becomes "AB12".
    EXPECT_EQ(box->text().toStdString(), "ab12");
    r.move_focus(r.qv_ok);
    r.qv_ok->click();
  });
  EXPECT_TRUE(ran_report);
  EXPECT_EQ(*ran, (std::vector<std::string>{"InitRPT", "Layout"}));
  EXPECT_EQ(names::to_text(names::variable_value("desde")), "AB12");
  EXPECT_FALSE(shared().usercancel);
}

TEST_F(ReportDialog, ANumberTypedForANumericVariableIsReadWithTheDecimalPointInForce) {
  names::Variable& limit = scope.declare("limite", 0.0);
  for (const char point : {'.', ','}) {
    // The second argument swaps along with the first, so the two separators are never the same
    // character.
    values::set_decimal_point(point, point == ',' ? '.' : ',');
    // Reset for each round, or the 12.5 left by the first would let the second pass without
    // storing anything.
    limit.value = 0.0;
    auto* report = forms::create<TestReport>();
    report->asks = [](TestReport& r) { r.AddAsk("Limite", "limite", "XXXXXX"); };
    const std::string typed = point == ',' ? "12,5" : "12.5";
    run(report, [&typed](TestReport& r) {
      auto* box = dynamic_cast<QLineEdit*>(r.member("qv_tb1"));
      box->setText(QString::fromStdString(typed));
      r.move_focus(r.qv_ok);
      r.qv_ok->click();
    });
    EXPECT_EQ(limit.value, names::Value(12.5)) << typed;
  }
  // The separators are global and the loop ends with the comma in force, so they are put back for
  // the tests that follow.
  values::set_decimal_point('.', ',');
}

TEST_F(ReportDialog, CancelAndTheCloseBoxRunNothing) {
  for (bool close_box : {false, true}) {
    auto* report = forms::create<TestReport>();
    scope.declare("x", std::string(""));
    report->asks = [](TestReport& r) { r.AddAsk("X", "x", "XX"); };
    std::vector<std::string>* ran = &report->ran;
    EXPECT_FALSE(run(report, [close_box](TestReport& r) {
      if (close_box)
        r.close();
      else
        r.qv_cancel->click();
    }));
    EXPECT_TRUE(ran->empty());
    EXPECT_TRUE(shared().usercancel) << (close_box ? "close box" : "cancel");
  }
}

TEST_F(ReportDialog, NoAskOrMoreThanNinetyNineIsRefused) {
  // Zero here means an Ask that adds nothing and still calls EndAsk, unlike the first test, which
  // uses the base Ask. A hundred is one past the limit.
  for (int asks : {0, 100}) {
    dialogs.clear();
    auto* report = forms::create<TestReport>();
    scope.declare("v", std::string(""));
    report->asks = [asks](TestReport& r) {
      for (int k = 0; k < asks; ++k) r.AddAsk("V", "v", "X");
    };
    std::vector<std::string>* ran = &report->ran;
    // Run is called without a queued action because a refusal must return by itself, after one
    // message and before any hook runs.
    EXPECT_FALSE(report->Run()) << asks;
    EXPECT_TRUE(ran->empty());
    EXPECT_EQ(dialogs.shown().size(), 1u) << asks;
    EXPECT_TRUE(shared().usercancel);
  }
}

}  // namespace
