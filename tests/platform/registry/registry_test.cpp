/*
 * Writes and reads registry values and then looks at the files behind them: where they lie, what
 * they contain and who may read them. The Registry fixture creates a working directory and points
 * the configuration variables into it, so the roots used by a test are files of its own. Values go
 * in through write_value and come back through read_value, without a step to open or save in
 * between. Two helpers read a file's bytes and its access rights directly, past the registry
 * functions.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "tests/platform/registry/registry_testing.h"
#include "tests/support/work_dir.h"

using registry::Root;
using registry::Type;
using registry::Value;

namespace {

class Registry : public ::testing::Test {
 protected:
  // Must stay declared before config_, which is built from its path. Destruction runs the other
  // way, so the environment is restored before the directory goes.
  testing_support::WorkDir dir_;
  registry_testing::ScopedConfigDirs config_{dir_.path()};
};

// Binary mode keeps the line ends as they were written. A file that is not there gives an empty
// string and no error.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The mask drops the file type bits. If stat fails, the zeroed struct gives 0, which matches none
// of the expected modes.
unsigned mode_of(const std::filesystem::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

TEST_F(Registry, EachRootIsAFileInItsConfigurationDirectory) {
  EXPECT_EQ(registry::root_file(Root::current_user), config_.user() / "qvreorg" / "HKEY_CURRENT_USER.ini");
  EXPECT_EQ(registry::root_file(Root::local_machine), config_.machine() / "qvreorg" / "HKEY_LOCAL_MACHINE.ini");
  EXPECT_EQ(registry::root_file(Root::classes_root), config_.machine() / "qvreorg" / "HKEY_CLASSES_ROOT.ini");
  EXPECT_EQ(registry::root_file(Root::users), config_.machine() / "qvreorg" / "HKEY_USERS.ini");
}

TEST_F(Registry, ValuesComeBackWithTheirTypeAndEveryByte) {
  // The texts hold what has a meaning in the file itself, such as "=", "[", "%", "@" and line
  // ends, besides blanks at the edges, zero bytes and nothing at all. Lengths are given where a
  // zero byte would end the literal.
  const Value cases[] = {
      {Type::string, "plain"},
      {Type::string, "  blanks around  "},
      {Type::string, std::string("abc\0def", 7)},
      {Type::string, "a=b [c] %41 @ line\nbreak\r\ttab"},
      {Type::string, "ñandú €"},
      {Type::string, ""},
      {Type::binary, std::string("\x00\x01\xff\x80", 4)},
  };
  // The values are written under one key before the first is read, so a badly escaped one would
  // also spoil its neighbours.
  int n = 0;
  for (const Value& v : cases) {
    const std::string name = "v" + std::to_string(n++);
    ASSERT_TRUE(registry::write_value(Root::current_user, "Software\\Vendor\\Product", name, v)) << name;
  }
  n = 0;
  for (const Value& v : cases) {
    const std::string name = "v" + std::to_string(n++);
    EXPECT_EQ(registry::read_value(Root::current_user, "Software\\Vendor\\Product", name), v) << name;
  }
}

TEST_F(Registry, KeysAndNamesMatchInAnyCaseAndAWriteReplacesTheValue) {
  ASSERT_TRUE(registry::write_value(Root::current_user, "Software\\App", "Setting", {Type::string, "1"}));
  ASSERT_TRUE(registry::write_value(Root::current_user, "SOFTWARE\\app", "SETTING", {Type::string, "2"}));
  ASSERT_TRUE(registry::write_value(Root::current_user, "Software\\App", "", {Type::string, "default"}));
  ASSERT_TRUE(registry::write_value(Root::current_user, "Software\\App", "[odd]=@", {Type::string, "3"}));
  EXPECT_EQ(registry::read_value(Root::current_user, "software\\APP", "setting")->data, "2");
  EXPECT_EQ(registry::read_value(Root::current_user, "Software\\App", "")->data, "default");
  EXPECT_EQ(registry::read_value(Root::current_user, "Software\\App", "[odd]=@")->data, "3");
  EXPECT_TRUE(registry::key_exists(Root::current_user, "software\\app"));
  // Writing to Software\App does not make Software a key of its own.
  EXPECT_FALSE(registry::key_exists(Root::current_user, "Software"));
  EXPECT_FALSE(registry::read_value(Root::current_user, "Software\\App", "missing"));
  EXPECT_FALSE(registry::read_value(Root::local_machine, "Software\\App", "Setting"));
  // The second write replaced the value but kept the first spelling, "Setting". The empty name is
  // stored as "@", so a real "@" in a name becomes %40; a leading "[" and "=" are escaped too,
  // while "]" stays.
  EXPECT_EQ(read_file(registry::root_file(Root::current_user)),
            "[Software\\App]\nSetting=sz:2\n@=sz:default\n%5Bodd]%3D%40=sz:3\n");
}

TEST_F(Registry, TheUsersFileIsPrivateAndTheMachinesReadableByAll) {
  ASSERT_TRUE(registry::write_value(Root::current_user, "K", "v", {Type::string, "secret"}));
  ASSERT_TRUE(registry::write_value(Root::local_machine, "K", "v", {Type::string, "shared"}));
  EXPECT_EQ(mode_of(registry::root_file(Root::current_user)), 0600u);
  EXPECT_EQ(mode_of(registry::root_file(Root::current_user).parent_path()), 0700u);
  EXPECT_EQ(mode_of(registry::root_file(Root::local_machine)), 0644u);
}

TEST_F(Registry, ARootThatCannotBeWrittenRefusesTheWriteAndStaysAsItWas) {
  config_.block_machine();
  EXPECT_FALSE(registry::write_value(Root::local_machine, "K", "v", {Type::string, "x"}));
  EXPECT_FALSE(registry::key_exists(Root::local_machine, "K"));
  EXPECT_TRUE(registry::write_value(Root::current_user, "K", "v", {Type::string, "x"}));
}

}  // namespace
