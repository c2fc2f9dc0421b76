/*
 * Checks the status toolbar of the main window: where it docks, its two panels (the mode in 1, the
 * message in 2) and its replacement. create_qvtb makes the toolbar and qvtb returns the current
 * one until release_qvtb. The mode's text is worked out from the toolbar's qv_mode and the shared
 * message language when RefreshMode is called. The main window is shared by the tests, and some
 * effects, such as docking again and deletion, happen only when events are processed.
 */
#include "runtime/qvform/qvtoolbar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>

#include "platform/desktop/main_window.h"
#include "startup/ground/shared.h"

namespace {

class StatusToolbar : public testing::Test {
 protected:
  void SetUp() override { tb = create_qvtb(); }
  // Releases through the global holder and not through tb, which may already be deleted when a
  // test replaced the toolbar. A second release after a test's own must therefore do nothing. The
  // events are processed last, so that work queued by one test does not run in the next.
  void TearDown() override {
    release_qvtb();
    shared() = SharedVars{};
    QApplication::processEvents();
  }

  Qt::ToolBarArea area() const { return desktop::main_window().toolBarArea(tb); }

  // Not owned by the fixture, which never deletes it.
  QVToolBar* tb = nullptr;
};

}  // namespace

TEST_F(StatusToolbar, IsCreatedDockedAtTheBottomHiddenAndNamedAfterItsClass) {
  EXPECT_EQ(qvtb(), tb);
  EXPECT_EQ(tb->objectName(), "QVToolBar");
  EXPECT_STREQ(tb->metaObject()->className(), "QVToolBar");
  EXPECT_EQ(tb->parentWidget(), &desktop::main_window());
  EXPECT_EQ(area(), Qt::BottomToolBarArea);
  EXPECT_FALSE(tb->Visible());
  EXPECT_FALSE(tb->isMovable());
  EXPECT_FALSE(tb->isFloatable());
  EXPECT_FALSE(tb->toggleViewAction()->isVisible());  // nothing on the screen closes it
  EXPECT_EQ(tb->qv_mode, "");
  EXPECT_EQ(tb->qvsb->PanelCount(), 2);
  EXPECT_EQ(tb->GetMessageValue(), "");
  tb->show();
  EXPECT_TRUE(tb->Visible());
}

TEST_F(StatusToolbar, DockingAnywhereElseEndsDockedAtTheBottom) {
  tb->show();
  // 7 is none of the named positions; it must end at the bottom like the others, and the toolbar
  // must stay visible.
  for (int position : {QVToolBar::kDockTop, QVToolBar::kDockLeft, QVToolBar::kDockRight, QVToolBar::kUndocked,
                       QVToolBar::kDockBottom, 7}) {
    tb->Dock(position);
    EXPECT_EQ(area(), Qt::BottomToolBarArea) << position;
    EXPECT_TRUE(tb->Visible()) << position;
  }
}

TEST_F(StatusToolbar, GoesBackToTheBottomWhenTheMainWindowPutsItElsewhere) {
  desktop::MainWindow& main = desktop::main_window();
  // Remembered because the main window outlives this test and is put back as it was found.
  const bool was_visible = main.isVisible();
  main.show();
  tb->show();
  for (Qt::ToolBarArea elsewhere : {Qt::TopToolBarArea, Qt::LeftToolBarArea, Qt::RightToolBarArea}) {
    main.addToolBar(elsewhere, tb);
    // The return to the bottom is not immediate, so events are processed until it has happened, in
    // at most five rounds.
    for (int i = 0; i < 5 && area() != Qt::BottomToolBarArea; ++i) QApplication::processEvents();
    EXPECT_EQ(area(), Qt::BottomToolBarArea) << elsewhere;
  }
  if (!was_visible) main.hide();
}

TEST_F(StatusToolbar, TheMessagePanelTakesTextsUnchanged) {
  // Blanks at both ends and an accented letter: neither trimming nor a change of encoding may
  // alter the text, in the getter or in the label on the screen.
  tb->SetMessageValue("  Creando el índice ACRLIN01 ...  ");
  EXPECT_EQ(tb->GetMessageValue(), "  Creando el índice ACRLIN01 ...  ");
  EXPECT_EQ(tb->qvsb->Panels(2).label()->text().toStdString(), "  Creando el índice ACRLIN01 ...  ");
  tb->ClearMessageValue();
  EXPECT_EQ(tb->GetMessageValue(), "");
  tb->SetMessageValue("x");
  tb->Clear();
  EXPECT_EQ(tb->GetMessageValue(), "");
  // An icon file that can't be found does not keep the text from being set.
  tb->SetIconText("with an icon", "missing.ico");
  EXPECT_EQ(tb->GetMessageValue(), "with an icon");
  EXPECT_EQ(tb->qvsb->Panels(1).Text(), "");
}

TEST_F(StatusToolbar, RefreshModeShowsTheModeNameAfterABlank) {
  struct Case {
    // The names follow the language. A mode without a name, DSP, is shown as it is, and an empty
    // mode leaves just the leading blank.
    const char* language;
    const char* mode;
    const char* panel;
  } cases[] = {{"spa", "INS", " Insertar"}, {"por", "UPD", " Atualizar"}, {"ita", "DLT", " Eliminazione"},
               {"eng", "UPD", " Update"},   {"spa", "DSP", " DSP"},       {"spa", "", " "}};
  for (const Case& c : cases) {
    shared().qv_msgl = c.language;
    tb->qv_mode = c.mode;
    tb->RefreshMode();
    EXPECT_EQ(tb->qvsb->Panels(1).Text(), c.panel) << c.language << " " << c.mode;
  }
  EXPECT_EQ(tb->GetMessageValue(), "");  // panel 2 untouched
}

TEST_F(StatusToolbar, HideModeGreysTheModeAndKeepsItsText) {
  tb->qv_mode = "INS";
  tb->RefreshMode();
  tb->HideMode();
  EXPECT_FALSE(tb->qvsb->Panels(1).Enabled());
  // The label is checked as well as the panel, because the label is what appears grey.
  EXPECT_FALSE(tb->qvsb->Panels(1).label()->isEnabled());
  // The language is not set in this test, so the name comes out in Spanish.
  EXPECT_EQ(tb->qvsb->Panels(1).Text(), " Insertar");
  tb->ShowMode();
  EXPECT_TRUE(tb->qvsb->Panels(1).Enabled());
  EXPECT_TRUE(tb->qvsb->Panels(1).label()->isEnabled());
}

TEST_F(StatusToolbar, AHiddenToolbarKeepsItsTexts) {
  tb->ShowSB();
  tb->qv_mode = "UPD";
  tb->RefreshMode();
  tb->SetMessageValue("kept");
  tb->HideSB();
  EXPECT_FALSE(tb->Visible());
  EXPECT_EQ(tb->GetMessageValue(), "kept");
  EXPECT_EQ(tb->qvsb->Panels(1).Text(), " Modificar");
  tb->ShowSB();
  EXPECT_TRUE(tb->Visible());
}

TEST_F(StatusToolbar, QvtbHoldsOneToolbarUntilItIsReleased) {
  desktop::MainWindow& main = desktop::main_window();
  const bool was_visible = main.isVisible();
  main.show();
  // Becomes null by itself when the toolbar is deleted, so the first toolbar can still be asked
  // about safely after its release.
  const QPointer<QVToolBar> first = tb;
  first->show();  // showing queues a look at where it is docked
  // Creating a second toolbar releases the first, which leaves its dock area at once but is
  // deleted later.
  QVToolBar* second = create_qvtb();
  EXPECT_EQ(qvtb(), second);
  EXPECT_NE(second, first.data());
  EXPECT_EQ(desktop::main_window().toolBarArea(first), Qt::NoToolBarArea);
  QApplication::processEvents();  // a re-dock queued before the release does not bring it back
  EXPECT_EQ(desktop::main_window().toolBarArea(first), Qt::NoToolBarArea);
  // Deferred deletions stay queued when events are processed outside a running event loop, so they
  // are asked for by name here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(second->GetMessageValue(), "");
  release_qvtb();
  EXPECT_EQ(qvtb(), nullptr);
  if (!was_visible) main.hide();
}
