// The collection's slots: growth, holes, the count and clearing.
#include <gtest/gtest.h>

#include "fiscal/xsdtclasses/xsdt.h"
#include "tests/fiscal/xsdtclasses/test_catalogue.h"

namespace {

using fiscal::sdtCollection;
using fiscal::xsdt;

// Checks the slot rules of a collection by filling it with numbered Line objects and reading slots
// back through qty. Slots count from 1, and a removed item leaves its slot empty instead of moving
// the others. The catalogue is declared before the items so that it is in place when Line objects
// are created and is reset only after the items are gone.
class Collection : public testing::Test {
 protected:
  test_sdt::TestCatalogue catalogue;
  sdtCollection items;

  Collection() { items._xmlname = "Item"; }
  void add(double qty) {
    auto line = xsdt::create("Line");
    line->set("qty", qty);
    items.add(std::move(line));
  }
  // Returns -1 for a slot without an object, so no test may use -1 as a real quantity.
  double qty(int slot) const { return items.object(slot) ? items.object(slot)->number("qty") : -1; }
};

TEST_F(Collection, The1001stItemGrowsTheSlotsAndKeepsTheOthers) {
  EXPECT_EQ(items._tope(), 1000);
  for (int k = 1; k <= 1001; ++k) add(k);
  EXPECT_EQ(items._tope(), 2000);
  EXPECT_EQ(items.count(), 1001);
  for (int k : {1, 500, 1000, 1001}) EXPECT_EQ(qty(k), k);
  EXPECT_EQ(qty(1002), -1);
}

// The count marks the end of the used slots, holes included: with slots 1, empty, 3 it is 3, and
// add fills slot 4.
TEST_F(Collection, RemovingLeavesHolesAndLowersTheCountOnlyAtTheEnd) {
  struct Step {
    const char* what;
    std::function<void()> run;
    int count;
    std::vector<double> slots;  // -1: empty
    bool null;
  };
  const Step steps[] = {
      {"three items",
       [&] {
         add(1);
         add(2);
         add(3);
       },
       3,
       {1, 2, 3},
       false},
      {"remove the second", [&] { items.remove(2); }, 3, {1, -1, 3}, false},
      {"add goes after the hole", [&] { add(4); }, 4, {1, -1, 3, 4}, false},
      {"remove the last by default", [&] { items.remove(); }, 3, {1, -1, 3, -1}, false},
      {"remove the first", [&] { items.remove(1); }, 3, {-1, -1, 3}, false},
      {"remove the last", [&] { items.remove(3); }, 2, {-1, -1, -1}, false},
      {"removing an empty last slot still lowers the count", [&] { items.remove(); }, 1, {-1, -1}, false},
      {"outside the slots nothing happens",
       [&] {
         items.remove(5000);
         items.remove(-1);
       },
       1,
       {-1},
       false},
      {"clear", [&] { items.clear(); }, 0, {-1}, true},
      {"after clear the first slot again", [&] { add(7); }, 1, {7}, false},
  };
  // The steps share one collection, so each expectation depends on all earlier steps.
  for (const auto& step : steps) {
    step.run();
    EXPECT_EQ(items.count(), step.count) << step.what;
    // Empty slots alone do not make it null: that comes only with clear.
    EXPECT_EQ(items.esNulo(), step.null) << step.what;
    for (size_t k = 0; k < step.slots.size(); ++k)
      EXPECT_EQ(qty(k + 1), step.slots[k]) << step.what << " slot " << k + 1;
  }
  EXPECT_EQ(items._tope(), 1000);
}

TEST_F(Collection, WritesItsItemsUnderItsOwnNameSkippingHoles) {
  add(1);
  add(2);
  add(3);
  items.remove(2);
  add(4);
  EXPECT_EQ(items.toString(),
            "<Item>\r\n\t<Qty>1</Qty>\r\n</Item>\r\n<Item>\r\n\t<Qty>3</Qty>\r\n</Item>\r\n"
            "<Item>\r\n\t<Qty>4</Qty>\r\n</Item>\r\n");
  items.clear();
  EXPECT_EQ(items.toString(), "");
  // A plain value becomes the text of Item itself, with no child element.
  items.add(fiscal::Scalar(std::string("099 123")));
  EXPECT_EQ(items.toString(), "<Item>099 123</Item>\r\n");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(items.Item(0)));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(items.Item(1000000)));
}

}  // namespace
