// A form to hold the data-entry controls under test, shown on the offscreen platform, and
// what the tests of the pop-ups need: a step run on the calendar once it shows.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/desktop/dialogs.h"
#include "platform/desktop/keyboard.h"
#include "platform/forms/form.h"
#include "platform/values/values.h"
#include "runtime/qvform/form/qvform.h"
#include "runtime/qvform/popups/qvcalendar.h"

// The calendar showing now; nullptr when none is.
inline qvCalendar* shown_calendar() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = dynamic_cast<qvCalendar*>(w); c != nullptr && c->isVisible() && !c->Released()) return c;
  return nullptr;
}

// Runs step on the calendar once it shows, from inside its modal wait.
inline void when_calendar_shows(std::function<void(qvCalendar&)> step) {
  QTimer::singleShot(0, [step] {
    if (qvCalendar* c = shown_calendar()) step(*c);
  });
}

class EntryTest : public testing::Test {
 protected:
  void SetUp() override {
    values::set_date_order(values::DateOrder::british);
    values::set_decimal_point('.', ',');
    form.reset(forms::create<QVForm>());
    form->resize(400, 300);
  }
  void TearDown() override {
    desktop::clear_keyboard();
    form.reset();
    QApplication::processEvents();
  }
  void show() {
    form->Show();
    QApplication::setActiveWindow(form.get());
  }

  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
  std::unique_ptr<QVForm> form;
};
