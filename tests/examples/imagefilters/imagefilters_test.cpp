// The example elements of imagefilters.dll, loaded as a script's host loads
// them and called by position through their function tables, as the chain
// calls them.

#include <windows.h>

#include <gtest/gtest.h>

#include <opencv2/core/core_c.h>

#include <cstring>
#include <memory>

#include "element_call.h"
#include "imagefilters.h"

using namespace fsc_filter;

namespace {

// Loads the filter library for each test and checks what its elements do to a frame. The fixture
// resolves the two exported functions, hands out elements and images, and records both so that it
// can release them when the test ends. A test makes an element, calls its entries through
// CallElement, then compares the returned pointer and the bytes with what went in. Getting the
// same pointer back means the frame was changed in place or passed on; a different one means a new
// result.
constexpr ElementEntry kSetup = ElementEntry::Setup;
constexpr ElementEntry kProcess = ElementEntry::Process;
constexpr ElementEntry kTeardown = ElementEntry::Teardown;

class ImageFiltersModule : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body but not TearDown, which therefore checks library
  // before freeing it.
  void SetUp() override {
    library = LoadLibraryW(L"imagefilters.dll");
    ASSERT_NE(library, nullptr) << "error " << GetLastError();
    create = reinterpret_cast<CreateImageFilterProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "CreateImageFilter")));
    destroy = reinterpret_cast<DestroyImageFilterProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "DestroyImageFilter")));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(destroy, nullptr);
  }
  void TearDown() override {
    // The code behind destroy lives in the library, so FreeLibrary has to come last.
    for (void* element : made) destroy(element);
    for (IplImage* image : images) cvReleaseImage(&image);
    if (library) FreeLibrary(library);
  }

  void* Make(const char* kind) {
    void* element = create(kind);
    if (element) made.push_back(element);
    return element;
  }
  // An image whose every byte differs from its neighbours, rows padded.
  IplImage* PatternImage(int width, int height, int channels, int depth = IPL_DEPTH_8U) {
    IplImage* image = cvCreateImage(cvSize(width, height), depth, channels);
    // Runs over imageSize, so the row padding is filled too. Values step by 7 and wrap at 256: 3,
    // 10, 17, and 6 at index 37.
    for (int i = 0; i < image->imageSize; ++i) image->imageData[i] = static_cast<char>(i * 7 + 3);
    images.push_back(image);
    return image;
  }
  // Left half black, right half white: one vertical edge in the middle.
  IplImage* StepImage(int width, int height, int channels) {
    IplImage* image = cvCreateImage(cvSize(width, height), IPL_DEPTH_8U, channels);
    cvZero(image);
    // With 32 pixels of 3 channels, each row has 48 black bytes, then 48 white ones: column 15 is
    // the last black, 16 the first white. An odd width gives the extra column to the white half.
    for (int y = 0; y < height; ++y)
      memset(image->imageData + y * image->widthStep + width / 2 * channels, 255,
             (width - width / 2) * channels);
    images.push_back(image);
    return image;
  }
  static std::string Bytes(const IplImage* image) {
    // The explicit length keeps zero bytes and row padding, so comparisons notice writes to the
    // padding as well.
    return std::string(image->imageData, image->imageSize);
  }

  HMODULE library = nullptr;
  CreateImageFilterProc create = nullptr;
  DestroyImageFilterProc destroy = nullptr;
  std::vector<void*> made;
  std::vector<IplImage*> images;
};

TEST_F(ImageFiltersModule, MakesTheKindsItNamesInAnyCaseAndNoOthers) {
  for (const char* kind : {"invert", "edges", "nothing", "Invert", "EDGES"})
    EXPECT_NE(Make(kind), nullptr) << kind;
  // Near misses, both longer and shorter, show that the whole name has to match and not just a
  // prefix.
  for (const char* kind : {"", "inverted", "edge", "none"}) EXPECT_EQ(Make(kind), nullptr) << kind;
  EXPECT_EQ(create(nullptr), nullptr);
  destroy(nullptr);
}

TEST_F(ImageFiltersModule, InvertTurnsEveryByteWithinTheGeometryInPlace) {
  for (int channels : {1, 3, 4}) {
    SCOPED_TRACE(channels);
    // Width 5 leaves padding at the end of the rows for 1 and 3 channels.
    IplImage* image = PatternImage(5, 3, channels);
    const std::string before = Bytes(image);
    void* invert = Make("invert");
    for (ElementEntry entry : {kSetup, kProcess}) {
      ASSERT_EQ(CallElement(invert, entry, image), image);
      // Setup already inverts, and Process then inverts the same buffer again, which must restore
      // it. The first byte goes 3, 252, 3.
      bool inverted = entry == kSetup;
      for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->widthStep; ++x) {
          int i = y * image->widthStep + x;
          unsigned char was = before[i];
          // At width 5 with 3 channels, bytes 0 to 14 of a row are pixels and byte 15 is padding,
          // which must keep its value in both passes.
          unsigned char want = x < image->width * channels && inverted ? 255 - was : was;
          ASSERT_EQ(static_cast<unsigned char>(image->imageData[i]), want) << "at " << x << "," << y;
        }
      // The second pass turns the bytes back.
    }
    EXPECT_EQ(CallElement(invert, kTeardown, image), image);
    EXPECT_EQ(Bytes(image), before);
  }
}

TEST_F(ImageFiltersModule, NothingReturnsTheImageUntouched) {
  IplImage* image = PatternImage(6, 4, 3);
  const std::string before = Bytes(image);
  void* nothing = Make("nothing");
  for (ElementEntry entry : {kSetup, kProcess, kTeardown})
    EXPECT_EQ(CallElement(nothing, entry, image), image);
  EXPECT_EQ(Bytes(image), before);
}

TEST_F(ImageFiltersModule, EdgesGivesAGreyImageOfTheFramesSizeMarkingTheEdge) {
  // One channel is included because a frame that is already grey must still yield a separate
  // image.
  for (int channels : {3, 4, 1}) {
    SCOPED_TRACE(channels);
    IplImage* frame = StepImage(32, 24, channels);
    const std::string before = Bytes(frame);
    void* edges = Make("edges");
    for (ElementEntry entry : {kSetup, kProcess}) {
      IplImage* result = CallElement(edges, entry, frame);
      ASSERT_NE(result, nullptr);
      ASSERT_NE(result, frame);
      EXPECT_EQ(result->nChannels, 1);
      EXPECT_EQ(result->depth, IPL_DEPTH_8U);
      EXPECT_EQ(result->width, 32);
      EXPECT_EQ(result->height, 24);
      // These fields are four-character arrays without a closing NUL, so the length is given.
      EXPECT_EQ(std::string(result->colorModel, 4), "GRAY");
      EXPECT_EQ(std::string(result->channelSeq, 4), "GRAY");
      // Edge pixels stand next to the step; the flat areas have none.
      auto at = [result](int x, int y) {
        return static_cast<unsigned char>(result->imageData[y * result->widthStep + x]);
      };
      // Counts the rows from 2 to 21 in which either column beside the step is marked, hence 20 in
      // full. The outermost rows are left out.
      int onStep = 0;
      for (int y = 2; y < 22; ++y) {
        onStep += at(15, y) != 0 || at(16, y) != 0;
        EXPECT_EQ(at(4, y), 0) << y;
        EXPECT_EQ(at(27, y), 0) << y;
      }
      EXPECT_EQ(onStep, 20);
    }
    EXPECT_EQ(Bytes(frame), before) << "the frame is only read";
    EXPECT_EQ(CallElement(edges, kTeardown, frame), frame);
  }
}

TEST_F(ImageFiltersModule, EdgesFollowsTheFrameWithoutSetupAndAcrossSizes) {
  void* edges = Make("edges");
  // Appended after the chain was set up: its first call is Process.
  IplImage* small = CallElement(edges, kProcess, StepImage(16, 8, 3));
  // Checked before the next call, so the test does not rely on an earlier result outliving a
  // change of size.
  EXPECT_EQ(small->width, 16);
  EXPECT_EQ(small->height, 8);
  IplImage* large = CallElement(edges, kProcess, StepImage(40, 30, 3));
  EXPECT_EQ(large->width, 40);
  EXPECT_EQ(large->height, 30);
  EXPECT_EQ(large->nChannels, 1);
}

TEST_F(ImageFiltersModule, TeardownTouchesNoPixelsOfTheLastFrame) {
  // At teardown the frame's buffer may belong to nobody any more.
  IplImage* frame = PatternImage(8, 8, 3);
  for (const char* kind : {"invert", "edges", "nothing"}) {
    SCOPED_TRACE(kind);
    void* element = Make(kind);
    CallElement(element, kSetup, frame);
    // Copies only the header. The original keeps its buffer for TearDown to release, while an
    // element that touched the copy's pixels would go through a null pointer.
    IplImage stale = *frame;
    stale.imageData = nullptr;
    stale.imageDataOrigin = nullptr;
    EXPECT_EQ(CallElement(element, kTeardown, &stale), &stale);
  }
}

TEST_F(ImageFiltersModule, PicturesWithoutAGreyFormOrPixelsComeBackAsTheyWent) {
  // No exception may leave an element: what it cannot work on goes on.
  IplImage* deep = PatternImage(8, 8, 3, IPL_DEPTH_16U);
  IplImage* twoChannels = PatternImage(8, 8, 2);
  IplImage noPixels = *PatternImage(8, 8, 3);
  noPixels.imageData = nullptr;
  noPixels.imageDataOrigin = nullptr;
  for (IplImage* image : {deep, twoChannels, &noPixels}) {
    void* edges = Make("edges");
    EXPECT_EQ(CallElement(edges, kSetup, image), image);
    EXPECT_EQ(CallElement(edges, kProcess, image), image);
  }
  void* invert = Make("invert");
  EXPECT_EQ(CallElement(invert, kProcess, &noPixels), &noPixels);
}

}  // namespace
