// A BMP file that the system takes only in part, as on a full disk: the
// program runs with a limit on the size of the files it writes
// (with_file_limit.sh, which gives it in FILE_SIZE_LIMIT_BYTES). An older
// file of the same name must come through such a write as it was.

#include <gtest/gtest.h>

#include <vector>

#include "bmp_file.h"
#include "bmp_reading.h"
#include "file_size_limit.h"
#include "folder_names.h"
#include "scratch_folder.h"
#include "utf8.h"

using namespace file_xtra_test;

namespace {

using bmp::Depth;
using bmp::Geometry;

class BmpCutShort : public ScratchFolderTest {};

TEST_F(BmpCutShort, APartWrittenFileLeavesTheOlderFileAsItWasAndIsNamedInTheFailure) {
  const long limit = FileSizeLimit();
  ASSERT_GT(limit, 0) << "run through with_file_limit.sh";
  struct Case {
    int bytesPerPixel;
    Depth depth;
    int fileBytesPerPixel;
  };
  const Case cases[] = {{3, Depth::kFrames, 3}, {4, Depth::kFrames, 4}, {4, Depth::kRgb24, 3}};
  const std::wstring name = L"frame \u00e9\u5199.bmp";
  const std::string older = "an older picture, BM\r\n kept byte for byte";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytesPerPixel << " bytes to " << c.fileBytesPerPixel);
    const int width = 1024;
    const int fits = static_cast<int>(limit / (width * c.fileBytesPerPixel));
    for (int height : {fits / 2, fits + 8}) {
      SCOPED_TRACE(height);
      const Geometry frame = Geometry::Padded(width, height, c.bytesPerPixel, true);
      const std::vector<BYTE> pixels(frame.Bytes(), 0x5A);
      WriteBytes(name, older);
      if (height < fits) {
        // Below the limit the picture is written whole.
        bmp::Write(Path(name), frame, pixels.data(), c.depth);
        const bmp_test::BmpContents bmp = bmp_test::ParseBottomUpBmp(ReadBytes(name));
        EXPECT_EQ(bmp.problem, "");
        EXPECT_EQ(bmp.height, height);
        EXPECT_EQ(NamesIn(Root()), std::vector<std::string>{wide_text::Utf8(name)});
        continue;
      }
      try {
        bmp::Write(Path(name), frame, pixels.data(), c.depth);
        ADD_FAILURE() << "written whole past the limit";
      } catch (const bmp::Error& error) {
        EXPECT_EQ(std::string(error.what())
                      .rfind("cannot write " + wide_text::Utf8(Path(name)) + " (error ", 0),
                  0u)
            << error.what();
      }
      EXPECT_EQ(ReadBytes(name), older) << "the older picture was touched";
      EXPECT_EQ(NamesIn(Root()), std::vector<std::string>{wide_text::Utf8(name)})
          << "a part of the picture was left";
    }
  }
}

}  // namespace
