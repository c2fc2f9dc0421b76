// The key and value collection of the datastore layer: keys match as the platform compares
// texts, a stored key matching every key it begins with.
#include <gtest/gtest.h>

#include "datastore/qvdatadc.h"

namespace {

TEST(ArrayCollection, KeysMatchByPrefixAndTheLastSlotStaysFree) {
  ArrayCollection c;
  EXPECT_TRUE(c.SET("ACREED", 1));
  EXPECT_TRUE(c.SET("BANCOS", 2));
  struct Case {
    const char* key;
    double value;
  } cases[] = {{"ACREED", 1}, {"ACR", 1}, {"BAN", 2}, {"BANCOS", 2}, {"ACREEDX", -1}, {"C", -1}, {"", 1}};
  for (const Case& k : cases) EXPECT_EQ(c.GET(k.key), k.value) << "'" << k.key << "'";

  EXPECT_TRUE(c.SET("BAN", 5));  // replaces the value of the stored key that begins with it
  EXPECT_EQ(c.GET("BANCOS"), 5);
  EXPECT_EQ(c.vecsize, 3);
  ASSERT_EQ(c.vecid.size(), 3u);
  EXPECT_EQ(c.vecid.back(), "");
  EXPECT_EQ(c.vecdesc.back(), 0);
}

}  // namespace
