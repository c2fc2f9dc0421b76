/*
 * Checks registry access through full paths that name the root, the key and the value in one
 * string. SplitKey takes such a path apart, and QvSetReg and QvGetReg build on that split before
 * reaching the store, which the fixture redirects to a work directory. Malformed paths are
 * reported in a dialog, while absent values simply read as empty. The tests therefore check the
 * captured messages as well as the answers.
 */
#include "runtime/qvform/core/registry_procedures.h"

#include <gtest/gtest.h>

#include "platform/desktop/dialogs.h"
#include "tests/platform/registry/registry_testing.h"
#include "tests/support/work_dir.h"

using registry::Root;
using registry::Type;

namespace {

constexpr const char* kInvalid = "QVGetReg - Invalid registry key";

class RegistryProcedures : public ::testing::Test {
 protected:
  // Member order matters: the redirected store needs the directory's path, and the dialog scope
  // needs the dialogs, so each follows what it uses.
  testing_support::WorkDir dir_;
  registry_testing::ScopedConfigDirs config_{dir_.path()};
  desktop::ScriptedDialogs dialogs_;
  desktop::ScopedDialogs scoped_{dialogs_};
};

TEST_F(RegistryProcedures, SplitKeyFindsTheRootInAnyCaseAndTheValueAfterTheLastBackslash) {
  struct Case {
    const char* path;
    std::int32_t root;
    const char* key;
    const char* value;
    bool message;
  };
  const Case cases[] = {
      {"HKEY_CURRENT_USER\\Software\\Vendor\\Setting", HKEY_CURRENT_USER, "Software\\Vendor", "Setting", false},
      {"  hkey_local_machine\\Software\\X\\Y  ", HKEY_LOCAL_MACHINE, "Software\\X", "Y", false},
      {"HKEY_CLASSES_ROOT\\.txt\\", HKEY_CLASSES_ROOT, ".txt", "", false},
      {"HKEY_USERS\\a\\b", HKEY_USERS, "a", "b", false},
      {"HKEY_CURRENT_USER\\Setting", HKEY_CURRENT_USER, "Setting", "", true},
      {"HKEY_NOWHERE\\Software\\X", 0, "", "", true},
      {"Software\\X\\Y", 0, "", "", true},
  };
  for (const Case& c : cases) {
    dialogs_.clear();
    // The outputs start with leftovers to prove that SplitKey overwrites all three, even for a
    // root it does not know.
    std::int32_t root = 1;
    std::string key = "old", value = "old";
    SplitKey(c.path, root, key, value);
    EXPECT_EQ(root, c.root) << c.path;
    EXPECT_EQ(key, c.key) << c.path;
    EXPECT_EQ(value, c.value) << c.path;
    ASSERT_EQ(dialogs_.shown().size(), c.message ? 1u : 0u) << c.path;
    if (c.message) EXPECT_EQ(dialogs_.shown()[0].text, kInvalid);
  }
}

TEST_F(RegistryProcedures, ValuesRoundTripWithoutTheirTrailingBlanksAndWithTheirLeadingOnes) {
  EXPECT_EQ(QvSetReg("HKEY_CURRENT_USER\\Software\\Vendor\\Product\\Setting", "value   "), 1);
  // Reading the store directly shows that the blanks are already cut when writing, not just when
  // reading back.
  EXPECT_EQ(registry::read_value(Root::current_user, "Software\\Vendor\\Product", "Setting")->data, "value");
  EXPECT_EQ(QvGetReg("HKEY_CURRENT_USER\\Software\\Vendor\\Product\\Setting"), "value");
  EXPECT_EQ(QvGetReg("hkey_current_user\\software\\vendor\\product\\SETTING"), "value");
  EXPECT_EQ(QvSetReg("HKEY_CURRENT_USER\\Software\\Vendor\\Product\\Indented", "   four"), 1);
  EXPECT_EQ(QvGetReg("HKEY_CURRENT_USER\\Software\\Vendor\\Product\\Indented"), "   four");
  EXPECT_EQ(QvSetReg("HKEY_CURRENT_USER\\Software\\Vendor\\Product\\Accents", "Año €"), 1);
  EXPECT_EQ(QvGetReg("HKEY_CURRENT_USER\\Software\\Vendor\\Product\\Accents"), "Año €");
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(RegistryProcedures, ReadsTheRootItsNameGivesInAnyCase) {
  ASSERT_TRUE(registry::write_value(Root::local_machine, "Software\\X", "Y", {Type::string, "machine"}));
  ASSERT_TRUE(registry::write_value(Root::current_user, "Software\\X", "Y", {Type::string, "user"}));
  EXPECT_EQ(QvGetReg("hkey_local_machine\\Software\\X\\Y"), "machine");
  EXPECT_EQ(QvGetReg("HKEY_CURRENT_USER\\Software\\X\\Y"), "user");
  // The same key and value exist under two other roots, but a lookup stays within the root it
  // names.
  EXPECT_EQ(QvGetReg("HKEY_USERS\\Software\\X\\Y"), "");
}

TEST_F(RegistryProcedures, ANulCutsTheValueAndRawBytesReadAsEmpty) {
  // The length is passed because the text holds a NUL, where a plain C string would end: 3 + 1 + 3
  // + 2 blanks make 9 bytes.
  ASSERT_TRUE(registry::write_value(Root::current_user, "K", "nul", {Type::string, std::string("abc\0def  ", 9)}));
  ASSERT_TRUE(registry::write_value(Root::current_user, "K", "raw", {Type::binary, "abc"}));
  EXPECT_EQ(QvGetReg("HKEY_CURRENT_USER\\K\\nul"), "abc");
  // ReadRegKey hands back the stored bytes whole; QvGetReg cuts at the NUL and drops trailing
  // blanks.
  EXPECT_EQ(ReadRegKey("HKEY_CURRENT_USER\\K\\nul"), std::string("abc\0def  ", 9));
  EXPECT_EQ(QvGetReg("HKEY_CURRENT_USER\\K\\raw"), "");
  std::string value = "old";
  // A binary value counts as found, with an empty text. Only the return code tells it from an
  // absent one.
  EXPECT_EQ(QueryValueExString({Root::current_user, "K"}, "raw", value), kRegistryDone);
  EXPECT_EQ(value, "");
  EXPECT_EQ(QueryValueExString({Root::current_user, "K"}, "absent", value), kRegistryNotFound);
  EXPECT_EQ(QvTrimEOS(std::string("ab\0  ", 5)), "ab");
  EXPECT_EQ(QvTrimEOS("ab  "), "ab");
}

TEST_F(RegistryProcedures, WhatDoesNotExistReadsAsEmptyWithoutAMessage) {
  EXPECT_EQ(QvGetReg("HKEY_CURRENT_USER\\No\\Such\\Value"), "");
  // The key is created first, so the next read meets an existing key that lacks the value.
  ASSERT_EQ(QvSetReg("HKEY_CURRENT_USER\\Some\\Key\\A", "1"), 1);
  EXPECT_EQ(QvGetReg("HKEY_CURRENT_USER\\Some\\Key\\B"), "");
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(RegistryProcedures, APathWithoutAValueSetsTheKeysDefaultValueAfterTheMessage) {
  EXPECT_EQ(QvSetReg("HKEY_CURRENT_USER\\Setting", "d"), 1);
  EXPECT_EQ(QvGetReg("HKEY_CURRENT_USER\\Setting"), "d");
  // The value with an empty name is the key's default value.
  EXPECT_EQ(registry::read_value(Root::current_user, "Setting", "")->data, "d");
  // The write and the read each split the path, so each shows the message once.
  ASSERT_EQ(dialogs_.shown().size(), 2u);
  EXPECT_EQ(dialogs_.shown()[1].text, kInvalid);
}

TEST_F(RegistryProcedures, AnUnknownRootOrARootThatCannotBeWrittenAnswers0) {
  EXPECT_EQ(QvSetReg("HKEY_NOWHERE\\Software\\X\\Y", "v"), 0);
  EXPECT_EQ(QvGetReg("HKEY_NOWHERE\\Software\\X\\Y"), "");
  EXPECT_EQ(dialogs_.shown().size(), 2u);
  // After this the machine root can no longer be written; the failed write gives 0 and leaves
  // nothing to read.
  config_.block_machine();
  EXPECT_EQ(QvSetReg("HKEY_LOCAL_MACHINE\\Software\\X\\Y", "v"), 0);
  EXPECT_EQ(QvGetReg("HKEY_LOCAL_MACHINE\\Software\\X\\Y"), "");
}

}  // namespace
