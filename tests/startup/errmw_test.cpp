// The error box: its text exactly as given, trailing blanks too, numbers ten wide with two
// decimals, titled with the active window's title, with the exclamation icon and OK.
#include "startup/ground/errmw.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "platform/desktop/dialogs.h"
#include "platform/desktop/main_window.h"
#include "platform/values/values.h"

namespace {

TEST(ErrorBox, ShowsTheTextAsGivenTitledWithTheActiveWindow) {
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
  values::set_decimal_point('.', ',');
  desktop::main_window().set_caption("Produccion");
  qv_errmw("Proceso de copia terminado  ");
  qv_errmw(5.0);

  QWidget form;
  form.setWindowTitle("Qavoren Reorganization");
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }, 2000));
  qv_errmw("");

  ASSERT_EQ(dialogs.shown().size(), 3u);
  EXPECT_EQ(dialogs.shown()[0].text, "Proceso de copia terminado  ");
  EXPECT_EQ(dialogs.shown()[1].text, "      5.00");
  EXPECT_EQ(dialogs.shown()[2].text, "");
  EXPECT_EQ(dialogs.shown()[0].title, "Produccion");
  EXPECT_EQ(dialogs.shown()[2].title, "Qavoren Reorganization");
  for (const auto& shown : dialogs.shown()) EXPECT_EQ(shown.style, desktop::box::kOk + desktop::box::kExclamation);
}

}  // namespace
