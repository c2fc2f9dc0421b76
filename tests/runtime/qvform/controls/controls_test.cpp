/*
 * Drives form controls with simulated keys, clicks and waits, and checks how focus, validation,
 * values and geometry pass between a control and its form. Each test starts from a new form built
 * by the fixture and creates its controls with that form as parent. Where focus or position
 * matters it then calls show(), acts on a control, and reads the state left on both control and
 * form. The order counts: show() numbers the controls present at that moment, so they have to be
 * created first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPixmapCache>
#include <QTest>
#include <memory>

#include "runtime/qvform/controls/cqvcommandbutton.h"
#include "runtime/qvform/controls/cqvimage.h"
#include "runtime/qvform/controls/cqvlabel.h"
#include "runtime/qvform/controls/cqvtimer.h"
#include "tests/runtime/qvform/form/probe.h"
#include "tests/support/work_dir.h"

namespace {

class Controls : public testing::Test {
 protected:
  void SetUp() override {
    // The call log outlives the fixture, so entries from an earlier test are dropped before the
    // new form exists.
    calls().clear();
    form.reset(forms::create<QVForm>());
    form->resize(400, 300);
  }
  // Call it after the controls are created: positions are assigned before the form opens and
  // settles on its first active control. The form is then made the active window, because Qt gives
  // keyboard focus only to widgets inside the active window.
  void show() {
    number_positions(*form);
    form->Show();
    QApplication::setActiveWindow(form.get());
  }
  std::unique_ptr<QVForm> form;
};

TEST_F(Controls, SimpleControlsNeverTakeTheFocusAndAreAlwaysValid) {
  // These five are created before the field, so opening the form has to walk past them to reach
  // it; hence the 5 expected in qv_lastvld below.
  std::vector<CQVControl*> simple{new CQVLabel(form.get(), "label"), new CQVRect(form.get()), new CQVTimer(form.get()),
                                  new CQVImage(form.get()), new CQVImage1(form.get())};
  auto* field = new Probe(form.get(), "field");
  show();
  EXPECT_EQ(form->ActiveControl(), field);
  for (CQVControl* c : simple) {
    EXPECT_FALSE(c->CanActivate()) << c->BaseClass();
    EXPECT_FALSE(c->IsActive()) << c->BaseClass();
    EXPECT_TRUE(c->ValidObj()) << c->BaseClass();
    EXPECT_FALSE(c->qv_tab_count) << c->BaseClass();
    // Saving the position of a control that cannot be activated must not pull the focus there, so
    // restoring still leaves the field active.
    form->SaveFocus(c->TabIndex());
    form->RestoreFocus();
    EXPECT_EQ(form->ActiveControl(), field) << c->BaseClass();
    c->UpdObj("UPD");
    EXPECT_FALSE(c->qv_ctrl_modif) << c->BaseClass();
  }
  EXPECT_EQ(form->qv_lastvld, 5) << "the walk validated the five on its way";
  EXPECT_FALSE(simple[2]->get_property("qv_field_saved").has_value()) << "the timer declares none";
  EXPECT_TRUE(simple[0]->get_property("qv_field_saved").has_value());
}

TEST_F(Controls, TheTimerTicksAtItsIntervalUntilStopped) {
  struct Ticker : CQVTimer {
    using CQVTimer::CQVTimer;
    int ticks = 0;
    void Timer() override { ++ticks; }
  };
  auto* timer = new Ticker(form.get());
  EXPECT_EQ(timer->Interval(), 0);
  timer->SetTimer(5);
  // qWait runs the event loop, without which no timer event is delivered. About twelve ticks of 5
  // ms fit in 60 ms, but the test asks only for more than one, since a busy machine delivers them
  // late.
  QTest::qWait(60);
  EXPECT_GT(timer->ticks, 1);
  // An interval of 0 stops the timer. The count is taken before the second wait, so a tick
  // arriving afterwards would show as a difference.
  timer->SetTimer(0);
  const int stopped = timer->ticks;
  QTest::qWait(30);
  EXPECT_EQ(timer->ticks, stopped);
  timer->set_property("Interval", 5.0);
  EXPECT_EQ(timer->Interval(), 5);
}

TEST_F(Controls, HostedImagesClipOrStretchAsTheirStretchSettingSays) {
  testing_support::WorkDir dir;
  const std::string picture = (dir / "logo.png").string();
  QImage image(8, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(picture)));
  // Only kStretch gives mode 1 and scaled contents; kIsometric ends in mode 0 just like kClip. The
  // stored pixmap stays 8 by 4 in all three rows, because QLabel scales while painting.
  const std::pair<int, int> rows[] = {{CQVImage1::kClip, 0}, {CQVImage1::kIsometric, 0}, {CQVImage1::kStretch, 1}};
  for (const auto& [stretch, mode] : rows) {
    auto* host = new CQVImage1(form.get());
    host->Stretch = stretch;
    host->picturepath = picture;
    // Init loads the picture, so Stretch and picturepath have to be set before it. With no path,
    // as for the last host below, the pixmap stays null.
    host->Init();
    EXPECT_EQ(host->PictureSizeMode(), mode) << stretch;
    EXPECT_EQ(host->hasScaledContents(), mode == 1) << stretch;
    EXPECT_EQ(host->pixmap().size(), QSize(8, 4)) << stretch;
  }
  auto* empty = new CQVImage1(form.get());
  empty->Init();
  EXPECT_TRUE(empty->pixmap().isNull());

  auto* plain = new CQVImage(form.get());
  plain->SetPicture(picture);
  QPixmap cached;
  EXPECT_TRUE(QPixmapCache::find(QString::fromStdString(picture), &cached));
  // QPixmapCache is shared by the application and the entry is keyed by the file path. Destroy
  // must drop it, or a later load of the same path could show the old picture.
  plain->Destroy();
  EXPECT_FALSE(QPixmapCache::find(QString::fromStdString(picture), &cached)) << "a changed file is read afresh";
}

TEST_F(Controls, PasteMarksTheFieldModifiedOnlyWhenTheValueChanges) {
  auto* field = new Probe(form.get(), "field");
  field->setText("abc");
  show();
  field->LoadObj(1);
  // Loading comes first and the flag is cleared after it, so whatever the form reports later was
  // caused by the pastes.
  form->qv_is_updated = false;
  // With the whole text selected the paste replaces it: "abc" over "abc" leaves the value equal,
  // and neither field nor form counts as changed.
  field->selectAll();
  QApplication::clipboard()->setText("abc");
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field->text(), "abc");
  EXPECT_TRUE(field->qv_field_saved);
  EXPECT_FALSE(form->qv_is_updated);
  field->selectAll();
  QApplication::clipboard()->setText("xyz");
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field->text(), "xyz");
  EXPECT_FALSE(field->qv_field_saved);
  EXPECT_TRUE(field->qv_ctrl_modif);
  EXPECT_TRUE(form->qv_is_updated);
  // Ctrl+V is recorded as its control code, V being the 22nd letter.
  EXPECT_EQ(form->qv_ctrreadkey, 22);
  field->setSelection(0, 2);
  QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "xy");
  EXPECT_EQ(field->text(), "z");
}

TEST_F(Controls, TheKeyOfQvCtrlkeyexitActsAsTab) {
  auto* first = new Probe(form.get(), "first");
  auto* second = new Probe(form.get(), "second");
  show();
  ASSERT_EQ(form->ActiveControl(), first);
  QTest::keyClick(first, Qt::Key_Return);
  EXPECT_EQ(form->ActiveControl(), first) << "with the default -1 Enter is Enter";
  // 13 is the carriage return code that Enter produces, so from here Enter moves on to the next
  // control.
  form->qv_ctrlkeyexit = 13;
  QTest::keyClick(first, Qt::Key_Return);
  EXPECT_EQ(form->ActiveControl(), second);
}

TEST_F(Controls, APromptButtonStandsBesideItsField) {
  auto* field = new Probe(form.get(), "txtCustomer");
  field->setGeometry(100, 40, 80, 22);
  auto* prompt = new CQVPromptButton(form.get(), "...");
  prompt->setGeometry(5, 5, 20, 20);
  prompt->qvcontrolsource = "txtCustomer";
  prompt->qvdeltax = 2;
  prompt->qvdeltay = 1;
  show();
  form->Refresh();
  // The button sits at the field's right edge plus qvdeltax, 100 + 80 + 2 = 182, and at its top
  // plus qvdeltay, 40 + 1 = 41. Its own geometry of 5, 5 is overwritten.
  EXPECT_EQ(prompt->Left(), 182);
  EXPECT_EQ(prompt->Top(), 41);
  EXPECT_TRUE(prompt->Visible());
  field->SetVisible(false);
  field->SetEnabled(false);
  form->Refresh();
  EXPECT_FALSE(prompt->Visible());
  EXPECT_FALSE(prompt->Enabled());

  // Without a qvcontrolsource there is no field to follow, so Refresh keeps the button's own place
  // and enabled state.
  auto* alone = new CQVPromptButton(form.get(), "?");
  alone->setGeometry(7, 9, 20, 20);
  alone->SetEnabled(false);
  alone->Refresh();
  EXPECT_EQ(alone->Left(), 7);
  EXPECT_EQ(alone->Top(), 9);
  EXPECT_FALSE(alone->Enabled());
}

TEST_F(Controls, ACommandButtonTakesTheFocusOnRequestEvenWhileMovesAreHeld) {
  new Probe(form.get(), "field");
  struct Button : CQVCommandButton {
    using CQVCommandButton::CQVCommandButton;
    int clicks = 0;
    void Click() override { ++clicks; }
  };
  auto* button = new Button(form.get(), "Save");
  show();
  // The flag holds back focus moves, yet an explicit QVSetFocus on the button still goes through.
  // It is set again before the mouse click.
  form->qv_setfocus_allowed = false;
  button->QVSetFocus();
  EXPECT_EQ(form->ActiveControl(), button);
  EXPECT_EQ(form->qv_newlastvld, 1);
  EXPECT_TRUE(button->ValidObj());
  EXPECT_FALSE(button->qv_tab_count);
  form->qv_setfocus_allowed = true;
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(button->clicks, 1);
}

}  // namespace
