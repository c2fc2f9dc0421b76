// The Qt dialogs of the common questions, driven as a person would, on the offscreen
// platform: the file dialog opened in the question's folder (the process's current
// directory untouched), its title, OK caption, filter and "New" button, the picture
// preview, and the colour and font dialogs' answers.
#include "platform/desktop/file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/desktop/qt_dialogs.h"
#include "tests/support/when_shown.h"
#include "tests/support/work_dir.h"

using namespace desktop;
namespace fs = std::filesystem;

namespace {

using testing_support::WhenShown;

// These are the object names inside Qt's own file dialog, so the helpers work only while the
// dialog is drawn by Qt and not by the platform.
QLineEdit* name_edit(QFileDialog& d) { return d.findChild<QLineEdit*>("fileNameEdit"); }
QPushButton* accept_button(QFileDialog& d) {
  auto* box = d.findChild<QDialogButtonBox*>("buttonBox");
  // Found by its standard role, since the question may have replaced the button's text. A dialog
  // that picks a directory is in open mode too.
  return box->button(d.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
}

// A working directory of its own, and beside it the folder the questions name.
class QtFileQuestions : public testing::Test {
 protected:
  QtFileQuestions() : folder(work.path() / "papers") {
    fs::create_directory(folder);
    std::ofstream(folder / "a.txt") << "a";
    // The pixels are never set; only the size of 40 by 30 matters to the preview test.
    QImage(40, 30, QImage::Format_RGB32).save(QString::fromStdString((folder / "pic.png").string()));
    fs::create_directory(work.path() / "elsewhere");
    // The current directory is deliberately not the folder of the questions, so a dialog that
    // opened in the wrong one, or a name resolved against it, would show up.
    fs::current_path(work.path() / "elsewhere");
    // Read back from the system, so later comparisons use the path in the form current_path()
    // reports.
    cwd = fs::current_path();
  }
  void TearDown() override { EXPECT_EQ(fs::current_path(), cwd) << "the current directory moved"; }

  // Must be declared before folder, whose initialiser uses it: members are initialised in the
  // order of declaration.
  testing_support::WorkDir work;
  fs::path folder;
  fs::path cwd;
  QtDialogs dialogs;
};

}  // namespace

TEST_F(QtFileQuestions, OpenShowsTheQuestionAndAnswersTheTypedFile) {
  // The steps are set up before the question because open_file does not return until the dialog
  // has closed. The checks on shown() matter because, if no dialog appeared, the expectations in
  // here would never run.
  WhenShown<FileDialog> answer([&](FileDialog& d) {
    EXPECT_EQ(fs::path(d.directory().absolutePath().toStdString()), folder);
    EXPECT_EQ(d.windowTitle(), "Pedidos");
    ASSERT_NE(d.caption(), nullptr);
    EXPECT_EQ(d.caption()->text(), "Elija el pedido");
    EXPECT_EQ(accept_button(d)->text(), "Tomar");
    EXPECT_EQ(d.nameFilters(), QStringList({"TXT (*.txt)", "All files (*)"}));
    // The question asked for no New button and is not about pictures, so both extra widgets are
    // absent instead of hidden.
    EXPECT_EQ(d.new_button(), nullptr);
    EXPECT_EQ(d.preview(), nullptr);
    name_edit(d)->setText("a.txt");
    accept_button(d)->click();
  });
  const FileAnswer chosen =
      dialogs.open_file({.folder = folder.string(), .filter = "txt", .caption = "Elija el pedido", .ok_caption = "Tomar", .title = "Pedidos"});
  EXPECT_TRUE(answer.shown());
  // The bare name typed is completed with the dialog's folder, not with the current directory.
  EXPECT_EQ(chosen.path, (folder / "a.txt").string());
  EXPECT_FALSE(chosen.chosen_new);
}

TEST_F(QtFileQuestions, NewAnswersTheTypedNameInTheFolderShownWithoutMakingIt) {
  WhenShown<FileDialog> answer([&](FileDialog& d) {
    ASSERT_NE(d.new_button(), nullptr);
    EXPECT_EQ(d.new_button()->text(), "New");
    EXPECT_EQ(d.caption(), nullptr);
    EXPECT_FALSE(d.new_button()->isEnabled());  // nothing typed yet
    name_edit(d)->setText("fresh.txt");
    EXPECT_TRUE(d.new_button()->isEnabled());
    d.new_button()->click();
  });
  const FileAnswer made = dialogs.open_file({.folder = folder.string(), .buttons = FileQuestion::kOkNewCancel});
  EXPECT_TRUE(answer.shown());
  EXPECT_EQ(made.path, (folder / "fresh.txt").string());
  EXPECT_TRUE(made.chosen_new);
  // New only returns a path; creating the file is left to the caller.
  EXPECT_FALSE(fs::exists(folder / "fresh.txt"));
}

TEST_F(QtFileQuestions, CancelAnswersNothingAndAFolderThatIsNotThereOpensInTheCurrentDirectory) {
  // The starts are a folder that exists, one that does not and none at all. The last two fall back
  // to the current directory.
  for (const std::string& start : {folder.string(), (work.path() / "missing").string(), std::string()}) {
    WhenShown<FileDialog> answer([&](FileDialog& d) {
      const fs::path expected = start == folder.string() ? folder : cwd;
      EXPECT_EQ(fs::path(d.directory().absolutePath().toStdString()), expected) << start;
      d.reject();
    });
    const FileAnswer cancelled = dialogs.open_file({.folder = start});
    EXPECT_TRUE(answer.shown());
    EXPECT_EQ(cancelled.path, "");
    EXPECT_FALSE(cancelled.chosen_new);
    EXPECT_EQ(fs::current_path(), cwd);
  }
}

TEST_F(QtFileQuestions, SaveProposesTheNameAndCompletesItsExtension) {
  WhenShown<FileDialog> answer([&](FileDialog& d) {
    EXPECT_EQ(name_edit(d)->text(), "lines");
    EXPECT_EQ(d.nameFilters().front(), "XLSX (*.xlsx)");
    // The proposed name has no extension; accepting it with the xlsx filter turns "lines" into
    // "lines.xlsx".
    accept_button(d)->click();
  });
  const std::string path = dialogs.save_file({.folder = folder.string(), .filter = "xlsx", .name = "lines"});
  EXPECT_TRUE(answer.shown());
  EXPECT_EQ(path, (folder / "lines.xlsx").string());
}

TEST_F(QtFileQuestions, DirectoryStartsOnThePresetPath) {
  WhenShown<FileDialog> answer([&](FileDialog& d) {
    EXPECT_EQ(fs::path(d.directory().absolutePath().toStdString()), folder);
    ASSERT_NE(d.caption(), nullptr);
    EXPECT_EQ(d.caption()->text(), "Carpeta");
    EXPECT_EQ(d.fileMode(), QFileDialog::Directory);
    // Nothing is selected or typed, so accepting answers the folder that the dialog shows.
    accept_button(d)->click();
  });
  EXPECT_EQ(dialogs.choose_directory(folder.string(), "Carpeta"), folder.string());
  EXPECT_TRUE(answer.shown());
}

TEST_F(QtFileQuestions, PictureDialogPreviewsTheSelectedPicture) {
  WhenShown<FileDialog> answer([&](FileDialog& d) {
    ASSERT_NE(d.preview(), nullptr);
    EXPECT_TRUE(d.nameFilters().front().startsWith("Pictures (")) << d.nameFilters().front().toStdString();
    EXPECT_TRUE(d.nameFilters().front().contains("*.png"));
    d.selectFile(QString::fromStdString((folder / "pic.png").string()));
    // The preview follows this signal, so the test emits it itself and does not depend on
    // selectFile to do so.
    emit d.currentChanged(QString::fromStdString((folder / "pic.png").string()));
    EXPECT_EQ(d.preview()->pixmap().size(), QSize(40, 30));
    d.selectFile(QString::fromStdString((folder / "a.txt").string()));
    emit d.currentChanged(QString::fromStdString((folder / "a.txt").string()));
    EXPECT_TRUE(d.preview()->pixmap().isNull());  // not a picture: nothing shown
    // Goes back to the picture, since the text file was the last selection and would otherwise be
    // the answer.
    d.selectFile("pic.png");
    accept_button(d)->click();
  });
  const FileAnswer chosen = dialogs.open_picture({.folder = folder.string()});
  EXPECT_TRUE(answer.shown());
  EXPECT_EQ(chosen.path, (folder / "pic.png").string());
}

TEST(QtCommonQuestions, ColourStartsOnTheInitialOneAndAnswersTheChosenNumber) {
  QtDialogs dialogs;
  WhenShown<QColorDialog> answer([](QColorDialog& d) {
    EXPECT_EQ(d.currentColor(), QColor(10, 20, 30));
    d.setCurrentColor(QColor(1, 2, 3));
    d.accept();
  });
  // Red is the lowest part: 10, 20, 30 goes in as 1971210, and the chosen 1, 2, 3 comes back as
  // 197121.
  EXPECT_EQ(dialogs.choose_colour(10 + 256 * 20 + 65536 * 30), 1 + 256 * 2 + 65536 * 3);
  EXPECT_TRUE(answer.shown());

  WhenShown<QColorDialog> cancel([](QColorDialog& d) { d.reject(); });
  EXPECT_EQ(dialogs.choose_colour(0), -1);
}

TEST(QtCommonQuestions, FontAnswersNameSizeAndStyleCode) {
  QtDialogs dialogs;
  WhenShown<QFontDialog> answer([](QFontDialog& d) {
    // Starts from whatever font the dialog offers, which varies by machine, so the name is only
    // checked for not being empty.
    QFont font = d.currentFont();
    font.setPointSize(14);
    font.setBold(true);
    font.setItalic(true);
    d.setCurrentFont(font);
    d.accept();
  });
  const auto font = dialogs.choose_font();
  ASSERT_TRUE(font);
  EXPECT_FALSE(font->name.empty());
  EXPECT_EQ(font->size, 14);
  EXPECT_EQ(font->style, "BI");

  WhenShown<QFontDialog> cancel([](QFontDialog& d) { d.reject(); });
  EXPECT_FALSE(dialogs.choose_font());
}

TEST(QtCommonQuestions, FontStyleCodes) {
  struct Case {
    bool bold, italic, underline, struck;
    const char* code;
  };
  // The letters keep the fixed order B, I, U, - however many apply, and N stands alone when none
  // does.
  for (const Case& c : std::vector<Case>{{false, false, false, false, "N"},
                                         {true, false, false, false, "B"},
                                         {false, true, false, false, "I"},
                                         {true, true, true, true, "BIU-"},
                                         {false, false, true, false, "U"}})
    EXPECT_EQ(font_style_code(c.bold, c.italic, c.underline, c.struck), c.code);
}
