// QVSELFILE and QVSELPICT with the real dialogs on an X server with a window manager: a
// name typed and New pressed by real input, the picture previewed as the user picks it;
// with QV_SCREENSHOTS set, pictures of both dialogs to look at.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "platform/desktop/file_dialog.h"
#include "platform/desktop/qt_dialogs.h"
#include "runtime/qvcomdlg/qvcomdlg.h"
#include "tests/support/when_shown.h"
#include "tests/support/work_dir.h"
#include "tests/support/x_input.h"

using desktop::FileDialog;
using names::Value;
using testing_support::WhenShown;
namespace fs = std::filesystem;

namespace {

// Generous, since window manager and input are real and their speed varies between machines.
constexpr int kDeadlineMs = 30000;

// The folder holds two data files and a picture with known size, and the real Qt dialogs are
// installed instead of scripted ones. Input goes through the X server, so the tests depend on
// which window is active.
class RealDialogs : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running.
    if (!x_input::on_x_server()) GTEST_SKIP() << "needs an X server";
    folder = work.path() / "pedidos";
    fs::create_directory(folder);
    std::ofstream(folder / "enero.txt") << "1";
    std::ofstream(folder / "clientes.dbf") << "2";
    // The preview test expects exactly this size, 160 by 100.
    QImage logo(160, 100, QImage::Format_RGB32);
    logo.fill(QColor(250, 250, 240));
    QPainter p(&logo);
    p.setBrush(QColor(30, 90, 180));
    p.drawEllipse(10, 10, 80, 80);
    p.setBrush(QColor(220, 60, 40));
    p.drawRect(90, 30, 60, 60);
    // The painter has to finish with the image before it is saved.
    p.end();
    logo.save(QString::fromStdString((folder / "logo.png").string()));
    installed.emplace(desktop::qt_dialogs());
  }

  testing_support::WorkDir work;
  fs::path folder;
  std::optional<desktop::ScopedDialogs> installed;
};

}  // namespace

TEST_F(RealDialogs, ANameTypedAndNewPressedAnswersItInTheFolderShown) {
  // This must exist before the procedure is called, because that call does not return until the
  // dialog closes. The lambda acts as the user while the call waits.
  WhenShown<FileDialog> user(
      [&](FileDialog& d) {
        // Typed keys go to the active window, so typing earlier could lose them. A failed ASSERT
        // leaves the lambda only, not the whole test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d, 5000));
        ASSERT_NE(d.new_button(), nullptr);
        // New is unavailable until a name has been entered; the same button is checked again after
        // typing.
        EXPECT_FALSE(d.new_button()->isEnabled());
        ASSERT_TRUE(x_input::type("febrero.txt"));
        EXPECT_EQ(d.findChild<QLineEdit*>("fileNameEdit")->text(), "febrero.txt");
        EXPECT_TRUE(d.new_button()->isEnabled());
        x_input::screenshot("file-dialog-new");
        x_input::click(d.new_button());
      },
      kDeadlineMs);
  Value file, code;
  // The 1.0 asks for the button set that includes New.
  EXPECT_EQ(QVSELFILE(file, (folder.string()), std::string("txt;Tablas:dbf"), std::string("Elija el archivo del pedido"),
                      std::string("Tomar"), 1.0, code),
            1);
  // Without this check a dialog that never appeared would leave the lambda's expectations
  // untested.
  EXPECT_TRUE(user.shown());
  EXPECT_EQ(file, Value((folder / "febrero.txt").string()));
  // The procedure answers with a name and leaves creating the file to its caller.
  EXPECT_FALSE(fs::exists(folder / "febrero.txt"));
}

TEST_F(RealDialogs, ThePictureDialogPreviewsThePictureTheUserPicks) {
  WhenShown<FileDialog> user(
      [&](FileDialog& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d, 5000));
        ASSERT_NE(d.preview(), nullptr);
        ASSERT_TRUE(x_input::type("logo.png"));
        // The preview follows the typed name with a delay, so events are processed for a while
        // before it is read.
        QTest::qWait(300);
        EXPECT_EQ(d.preview()->pixmap().size(), QSize(160, 100));
        x_input::screenshot("picture-dialog");
        // Return accepts the dialog; without it the call below would go on waiting.
        x_input::key("Return");
      },
      kDeadlineMs);
  Value picture, code;
  EXPECT_EQ(QVSELPICT(picture, folder.string(), Value{}, std::string("Elija el logotipo"), Value{}, code), 1);
  EXPECT_TRUE(user.shown());
  EXPECT_EQ(picture, Value((folder / "logo.png").string()));
}
