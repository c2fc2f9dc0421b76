/*
 * The tests build a status bar, write to its panels and read them back through the panel objects
 * and the Qt labels behind them. Panels are numbered from 1, and the constructor alone leaves both
 * in place, so no test has to call Init first. Sizes can be checked only after the bar has been
 * shown and its layout has run.
 */
#include "runtime/qvocx/cqvstatus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "platform/desktop/errors.h"

TEST(cqvstatus, HasTwoPanelsOnceCreated) {
  cqvstatus bar;
  ASSERT_EQ(bar.PanelCount(), 2);
  EXPECT_EQ(bar.Panels(1).Text(), "");
  EXPECT_EQ(bar.Panels(1).AutoSize(), cqvstatus::kSizeContents);
  EXPECT_EQ(bar.Panels(2).AutoSize(), cqvstatus::kSizeSpring);
  EXPECT_EQ(bar.Panels(2).MinWidth(), 1);
  EXPECT_TRUE(bar.Panels(1).Enabled());
  EXPECT_EQ(bar.Align, 2);
  bar.Init();  // again: still two panels
  EXPECT_EQ(bar.PanelCount(), 2);
}

TEST(cqvstatus, PanelOneFitsItsTextAndPanelTwoTakesTheRest) {
  cqvstatus bar;
  bar.Panels(1).SetText(" Modificar");
  bar.Panels(2).SetText("Creando la tabla ACRLIN (Remote).");
  bar.resize(800, 30);
  bar.show();
  // The layout sets the label widths while pending events are handled; before that the geometry
  // read below would not be final.
  QApplication::processEvents();
  const QLabel* one = bar.Panels(1).label();
  const QLabel* two = bar.Panels(2).label();
  EXPECT_EQ(one->width(), one->sizeHint().width());
  EXPECT_LT(one->geometry().right(), two->geometry().left());
  EXPECT_GT(two->width(), 800 - one->width() - 60);  // all but margins and spacing
}

TEST(cqvstatus, SetPanelIconSetsPanelTwoAndIgnoresTheIcon) {
  cqvstatus bar;
  bar.SetPanelIcon("Ready  ", "no such icon.bmp");
  EXPECT_EQ(bar.Panels(2).Text(), "Ready  ");
  EXPECT_EQ(bar.Panels(1).Text(), "");
  EXPECT_EQ(bar.Panels(2).label()->text().toStdString(), "Ready  ");
}

TEST(cqvstatus, AnIndexOutsideThePanelsIsARuntimeError) {
  cqvstatus bar;
  for (int index : {0, 3, -1}) {
    try {
      bar.Panels(index);
      ADD_FAILURE() << index;
    } catch (const desktop::RuntimeError& e) {
      // The message has to carry the rejected index, so -1 must appear as "-1".
      EXPECT_NE(e.message().find(std::to_string(index)), std::string::npos) << e.message();
    }
  }
}
