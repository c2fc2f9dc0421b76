// Received attachments: names made safe, files never written over nor outside the folder.
#include "platform/office/attachment_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/work_dir.h"

namespace {

TEST(AttachmentFiles, SafeNames) {
  // Backslashes separate folders just as slashes do, and a name with nothing left becomes
  // "attachment". The last case is 201 bytes in UTF-8 and comes back as 199: the two-byte ñ goes
  // whole instead of being cut in half. The literal with control characters is split after \x01
  // because the b would otherwise be read as another hex digit.
  const struct {
    std::string given, safe;
  } cases[] = {
      {"../../x", "x"},
      {"/etc/passwd", "passwd"},
      {"..\\..\\Windows\\win.ini", "win.ini"},
      {"C:\\Users\\ana\\informe.pdf", "informe.pdf"},
      {".bashrc", "bashrc"},
      {"...oculto.txt", "oculto.txt"},
      {"  informe final.pdf . ", "informe final.pdf"},
      {"a\x01" "b\r\nc\x7f.txt", "abc.txt"},
      {"a<b>c:d\"e|f?g*.txt", "abcdefg.txt"},
      {"año 2026.xlsx", "año 2026.xlsx"},
      {"..", "attachment"},
      {"", "attachment"},
      {"dir/", "attachment"},
      {std::string(199, 'a') + "ñ", std::string(199, 'a')},
  };
  for (const auto& c : cases) EXPECT_EQ(office::safe_attachment_name(c.given), c.safe) << c.given;
}

class SavedAttachments : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(folder); }
  // Uses EXPECT_TRUE because the ASSERT macros return without a value, which a function returning
  // a string cannot do.
  std::string save(const std::string& name, const std::string& bytes) {
    std::string path, error;
    EXPECT_TRUE(office::save_attachment(folder.string(), name, bytes, path, error)) << error;
    return path;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> list;
    for (const auto& e : std::filesystem::directory_iterator(folder)) list.push_back(e.path().filename().string());
    // Directory order is unspecified, so the list is sorted. A blank sorts before a dot, which
    // puts "informe (1).pdf" ahead of "informe.pdf".
    std::sort(list.begin(), list.end());
    return list;
  }

  // Must stay declared before folder, whose initialiser uses it.
  testing_support::WorkDir dir;
  std::filesystem::path folder = dir / "adjuntos";
};

TEST_F(SavedAttachments, ATakenNameGetsANumberAndTheOldFileStays) {
  dir.write("adjuntos/informe.pdf", "el de antes");
  EXPECT_EQ(save("informe.pdf", "uno"), (folder / "informe (1).pdf").string());
  // The path is stripped first, which leaves informe.pdf; that name and number 1 are taken, so it
  // gets number 2.
  EXPECT_EQ(save("../informe.pdf", "dos"), (folder / "informe (2).pdf").string());
  EXPECT_EQ(save("sin extension", "tres"), (folder / "sin extension").string());
  EXPECT_EQ(save("sin extension", "cuatro"), (folder / "sin extension (1)").string());
  EXPECT_EQ(dir.read("adjuntos/informe.pdf"), "el de antes");
  EXPECT_EQ(dir.read("adjuntos/informe (2).pdf"), "dos");
  EXPECT_EQ(names(), (std::vector<std::string>{"informe (1).pdf", "informe (2).pdf", "informe.pdf", "sin extension",
                                               "sin extension (1)"}))
      << "no temporary file is left behind";
}

TEST_F(SavedAttachments, StaysInsideTheFolder) {
  EXPECT_EQ(save("../../x", "contenido"), (folder / "x").string());
  EXPECT_FALSE(std::filesystem::exists(dir / "x"));
  EXPECT_EQ(dir.read("adjuntos/x"), "contenido");
  // The mask keeps the nine permission bits. Exactly 0600 is expected: the owner reads and writes,
  // group and others get nothing.
  EXPECT_EQ(std::filesystem::status(folder / "x").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(SavedAttachments, AFolderThatIsNotThereIsAnError) {
  std::string path, error;
  // The folder is not created on demand: the call returns false, and the error text must name the
  // folder.
  EXPECT_FALSE(office::save_attachment((dir / "no-existe").string(), "a.txt", "x", path, error));
  EXPECT_NE(error.find("no-existe"), std::string::npos) << error;
}

}  // namespace
