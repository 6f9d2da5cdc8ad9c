// The video mode's test pattern in either row order of its frame layout.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame_supply.h"

namespace {

using xtrahost::FrameLayout;

TEST(TestPattern, RowOrderChangesWhereRowsLieNotThePicture) {
  for (int bpp : {3, 4}) {
    const FrameLayout bottomUp{13, 9, bpp, false}, topDown{13, 9, bpp, true};
    auto a = xtrahost::MakeTestPattern(bottomUp, 5), b = xtrahost::MakeTestPattern(topDown, 5);
    std::vector<BYTE> first(bottomUp.FrameBytes()), second(topDown.FrameBytes());
    a->Fill(4, first.data());
    b->Fill(4, second.data());
    const long stride = bottomUp.Stride();
    // Picture row y starts at (8 - y) * stride in the bottom-up buffer and at y * stride in the
    // top-down one: row 0 is last in the first and first in the second.
    for (int y = 0; y < 9; ++y)
      EXPECT_EQ(0, memcmp(&first[(8 - y) * stride], &second[y * stride], stride)) << "row " << y;
    // Equal rows would pass the loop above in any order.
    EXPECT_NE(0, memcmp(&first[0], &first[8 * stride], stride)) << "the rows differ";
  }
}

}  // namespace
