/*
 * Checks that the slot list joins text pieces into whole paths, never moves a slot while growing,
 * and refuses a path that is too long.
 */
#include "path_slot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace file_xtra {
namespace {

TEST(PathSlotListTest, SlotsKeepTheirOrderAndPlaceAsTheListGrows) {
  PathSlotList list;
  std::vector<const PathSlot*> places;
  const size_t count = 2000;  // several blocks
  for (size_t i = 0; i < count; ++i) {
    const std::wstring number = std::to_wstring(i);
    ASSERT_TRUE(list.Append({L"C:", L"\\dir\\", number.c_str(), L".txt"}));
    // Addresses taken while the list is still growing; a list that moved its slots would fail the
    // comparison below.
    places.push_back(&list.at(i));
  }
  ASSERT_EQ(list.size(), count);
  size_t i = 0;
  for (const PathSlot& slot : list) {
    EXPECT_EQ(&slot, places[i]) << i;
    EXPECT_EQ(std::wstring(slot.text), L"C:\\dir\\" + std::to_wstring(i) + L".txt");
    ++i;
  }
  EXPECT_EQ(i, count);
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.begin(), list.end());
}

TEST(PathSlotListTest, APathThatDoesNotFitIsNotAdded) {
  PathSlotList list;
  const std::wstring longest(kPathChars - 1, L'a');
  // Two halves make kPathChars characters, one too many once the ending zero is counted.
  const std::wstring half(kPathChars / 2, L'b');
  EXPECT_TRUE(list.Append({longest.c_str()}));
  EXPECT_FALSE(list.Append({longest.c_str(), L"c"}));
  EXPECT_FALSE(list.Append({half.c_str(), half.c_str()}));
  EXPECT_TRUE(list.Append({L""}));
  // The two refused paths left no slot behind, while the empty path took one.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(std::wstring(list.at(0).text), longest);
  EXPECT_EQ(std::wstring(list.at(1).text), L"");
}

}  // namespace
}  // namespace file_xtra
