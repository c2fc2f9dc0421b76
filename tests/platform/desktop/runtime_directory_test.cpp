#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/desktop/main_window.h"

TEST(RuntimeDirectory, IsPrivateAndItsNameCannotBeForeseen) {
  // The name was once the fixed prefix and the user id, which another user could make first.
  const std::string one = desktop::make_runtime_directory();
  const std::string two = desktop::make_runtime_directory();
  ASSERT_FALSE(one.empty());
  EXPECT_NE(one, two);
  EXPECT_NE(one, (std::filesystem::temp_directory_path() / ("qvreorg-runtime-" + std::to_string(getuid()))).string());
  for (const std::string& dir : {one, two}) {
    struct stat st {};
    ASSERT_EQ(::lstat(dir.c_str(), &st), 0) << dir;
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    std::filesystem::remove(dir);
  }
}
