// BMP files written from frames of either depth and row order, read back,
// and refused when they are not what they claim; the rows' copying between
// layouts.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

#include "bmp_file.h"
#include "bmp_reading.h"
#include "folder_names.h"
#include "scratch_folder.h"
#include "utf8.h"

using namespace file_xtra_test;
using namespace bmp_test;

namespace {

using bmp::Depth;
using bmp::Geometry;
using wide_text::Utf8;

// Picture pixel (x, y), y from the top, as distinct bytes.
void PaintPixel(unsigned char* pixel, int x, int y, int bytesPerPixel) {
  // Channel 1 of pixel (2, 1) is 100 + 10 + 2 + 1 = 113. Channel 3 goes past 255 and wraps: at (0,
  // 0) it is 301 - 256 = 45. In the largest picture used here, 7x4, the four channels cover 1-37,
  // 101-137, 201-237 and 45-81, so they do not overlap, and no pixel byte equals 0 or the 0xEE
  // filler. A larger picture could break that.
  for (int channel = 0; channel < bytesPerPixel; ++channel)
    pixel[channel] = static_cast<unsigned char>(100 * channel + 10 * y + x + 1);
}

// The picture laid out as `geometry` says; the bytes past each row's pixels
// are not zero.
std::vector<BYTE> Frame(const Geometry& geometry) {
  // The filler makes source padding recognizable: a writer or copier that took whole rows over
  // would carry 0xEE into the target.
  std::vector<BYTE> frame(geometry.Bytes(), 0xEE);
  for (int y = 0; y < geometry.height; ++y)
    for (int x = 0; x < geometry.width; ++x)
      PaintPixel(&frame[geometry.RowOffset(y) + x * geometry.bytesPerPixel], x, y,
                 geometry.bytesPerPixel);
  return frame;
}

class BmpFiles : public ScratchFolderTest {};

TEST_F(BmpFiles, EveryFrameLayoutIsWrittenBottomUpAtItsDepthWithZeroPadding) {
  struct Case {
    int bytesPerPixel;
    Depth depth;
    int fileBytesPerPixel;
    long extraRowBytes;  // a renderer's pitch wider than the picture
  };
  // Four bytes to three drops the fourth channel; three bytes stay three under either depth. The
  // last two cases have rows longer than their padded length.
  const Case cases[] = {
      {3, Depth::kFrames, 3, 0}, {4, Depth::kFrames, 4, 0}, {3, Depth::kRgb24, 3, 0},
      {4, Depth::kRgb24, 3, 0},  {3, Depth::kRgb24, 3, 12}, {4, Depth::kFrames, 4, 8},
  };
  for (const Case& c : cases)
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.bytesPerPixel << " bytes, rows +" << c.extraRowBytes
                                      << ", file " << c.fileBytesPerPixel << " bytes"
                                      << (topDown ? ", top-down" : ", bottom-up"));
      Geometry frame = Geometry::Padded(5, 3, c.bytesPerPixel, topDown);
      // Five 3-byte pixels take 15 bytes, padded to 16; with 12 extra the source rows lie 28 bytes
      // apart. The writer has to step by rowBytes and not by a stride worked out from the width.
      frame.rowBytes += c.extraRowBytes;
      const std::vector<BYTE> pixels = Frame(frame);
      bmp::Write(Path(L"frame.bmp"), frame, pixels.data(), c.depth);
      const BmpContents bmp = ParseBottomUpBmp(ReadBytes(L"frame.bmp"));
      // Asserted before the pixels are looked at, so that a file with a wrong header or size ends
      // the test here and is not indexed.
      ASSERT_EQ(bmp.problem, "");
      ASSERT_EQ(bmp.width, 5);
      ASSERT_EQ(bmp.height, 3);
      ASSERT_EQ(bmp.bytesPerPixel, c.fileBytesPerPixel);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
          unsigned char expected[4];
          // Painted at the frame's depth but compared over the file's channels, so the fourth byte
          // of a 32-bit frame is left out when the file has 24 bits.
          PaintPixel(expected, x, y, c.bytesPerPixel);
          for (int channel = 0; channel < c.fileBytesPerPixel; ++channel)
            ASSERT_EQ(bmp.At(x, y, channel), expected[channel]) << x << "," << y;
        }
    }
}

TEST_F(BmpFiles, ReadingGivesThePictureInTheFilesRowOrder) {
  for (int bpp : {3, 4}) {
    SCOPED_TRACE(bpp);
    // Seven pixels cover both kinds of row: 21 bytes padded to 24 at three bytes per pixel, and 28
    // bytes without padding at four.
    const Geometry written = Geometry::Padded(7, 4, bpp, false);
    const std::vector<BYTE> frame = Frame(written);
    bmp::Write(Path(L"a.bmp"), written, frame.data(), Depth::kFrames);
    const bmp::Picture picture = bmp::Read(Path(L"a.bmp"));
    EXPECT_EQ(picture.geometry.width, 7);
    EXPECT_EQ(picture.geometry.height, 4);
    EXPECT_EQ(picture.geometry.bytesPerPixel, bpp);
    EXPECT_EQ(picture.geometry.rowBytes, written.rowBytes);
    EXPECT_FALSE(picture.geometry.topDown);
    // The comparison stops after 7 * bpp bytes, because the padding in the source frame is 0xEE
    // filler and not part of the picture.
    for (int y = 0; y < 4; ++y)
      EXPECT_EQ(0, memcmp(&picture.pixels[picture.geometry.RowOffset(y)],
                          &frame[written.RowOffset(y)], 7 * bpp))
          << "row " << y;

    // The same picture stored top-down: a negative height, the top row first.
    const std::string bytes = ReadBytes(L"a.bmp");
    const long stride = written.rowBytes;
    // The pixels start after 54 bytes, a 14-byte file header and a 40-byte info header. The height
    // is the 32-bit field at offset 22.
    std::string flipped = bytes.substr(0, 54);
    const int32_t negative = -4;
    memcpy(&flipped[22], &negative, 4);
    for (int line = 3; line >= 0; --line) flipped += bytes.substr(54 + line * stride, stride);
    WriteBytes(L"b.bmp", flipped);
    const bmp::Picture topDown = bmp::Read(Path(L"b.bmp"));
    EXPECT_TRUE(topDown.geometry.topDown);
    // The sign of the stored height ends up in topDown; the height itself is given as positive.
    EXPECT_EQ(topDown.geometry.height, 4);
    EXPECT_EQ(bmp::ReadGeometry(Path(L"b.bmp")).topDown, true);
    for (int y = 0; y < 4; ++y)
      EXPECT_EQ(0, memcmp(&topDown.pixels[topDown.geometry.RowOffset(y)],
                          &frame[written.RowOffset(y)], 7 * bpp))
          << "row " << y;
  }
}

TEST_F(BmpFiles, HeadersThatDoNotFitTheFileAreRefused) {
  // Rows of 12 bytes need no padding, so the good file is 54 + 48 = 102 bytes long. The size cases
  // below depend on that length.
  const Geometry geometry = Geometry::Padded(4, 4, 3, false);
  const std::vector<BYTE> frame(geometry.Bytes(), 9);
  bmp::Write(Path(L"good.bmp"), geometry, frame.data(), Depth::kFrames);
  const std::string good = ReadBytes(L"good.bmp");
  // Overwrites a header field with the low bytes of the value, which come first in memory on a
  // little-endian machine: 0x4142 in two bytes gives "BA" in place of "BM".
  auto with = [&good](size_t offset, int32_t value, size_t bytes) {
    std::string changed = good;
    memcpy(&changed[offset], &value, bytes);
    return changed;
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  // Each entry spoils one thing in the good file. Height 5 needs 54 + 60 = 114 bytes and offset
  // 100 needs 148, both more than 102, while the truncated file lacks a single byte. INT_MIN has
  // no positive counterpart in an int, so a reader cannot simply negate it to get a top-down
  // height.
  const Case cases[] = {
      {"short", good.substr(0, 40), "too short"},
      {"signature", with(0, 0x4142, 2), "no BM signature"},
      {"old header", with(14, 12, 4), "an old-style bitmap header"},
      {"16 bits", with(28, 16, 2), "16 bits per pixel"},
      {"compressed", with(30, 1, 4), "compressed"},
      {"zero width", with(18, 0, 4), "a size of 0x4"},
      {"huge width", with(18, 1 << 20, 4), "a size of"},
      {"least height", with(22, INT_MIN, 4), "a size of"},
      {"tall", with(22, 5, 4), "its pixels do not lie within the file"},
      {"far offset", with(10, 100, 4), "its pixels do not lie within the file"},
      {"truncated", good.substr(0, good.size() - 1), "its pixels do not lie within the file"},
  };
  const std::wstring name = L"bad \u00e9\u6f22 'x'.bmp";
  for (const Case& c : cases) {
    WriteBytes(name, c.bytes);
    // Reading the geometry alone must refuse the same files for the same reasons, including those
    // whose header is fine but whose pixels run past the end.
    for (bool wholePicture : {false, true}) {
      try {
        if (wholePicture)
          bmp::Read(Path(name));
        else
          bmp::ReadGeometry(Path(name));
        ADD_FAILURE() << c.name << " was read";
      } catch (const bmp::Error& error) {
        // Position 0 means that the refusal starts with the reason; further detail may follow it.
        EXPECT_EQ(error.Refusal().find(c.why), 0u) << c.name << ": " << error.Refusal();
        EXPECT_EQ(std::string(error.what()),
                  Utf8(Path(name)) + " is not an uncompressed 24- or 32-bit BMP picture: " +
                      error.Refusal());
      }
    }
  }
  // The file that the cases were made from is still accepted, so the refusals come from the
  // changes.
  EXPECT_NO_THROW(bmp::Read(Path(L"good.bmp")));
}

// Failures of the file system name the file and leave nothing behind.
TEST_F(BmpFiles, FilesThatCannotBeMadeOrOpenedAreNamedInTheFailure) {
  MakeFolder(L"folder");
  WriteBytes(L"folder\\inside.txt", "kept");
  const Geometry geometry = Geometry::Padded(2, 2, 3, false);
  const std::vector<BYTE> frame(geometry.Bytes(), 1);
  // Two paths lie in folders that do not exist, one of them with non-ASCII letters to check the
  // name in the message; the third is itself a folder.
  const std::wstring unmakeable[] = {Path(L"no such folder\\frame.bmp"), Path(L"folder"),
                                     Path(L"\u00fcber \u5199\u771f\\frame.bmp")};
  for (const std::wstring& path : unmakeable) {
    SCOPED_TRACE(Utf8(path));
    try {
      bmp::Write(path, geometry, frame.data(), Depth::kRgb24);
      ADD_FAILURE() << "written";
    } catch (const bmp::Error& error) {
      // rfind with position 0 matches at the start of the message or not at all. The error number
      // is left open.
      EXPECT_EQ(std::string(error.what()).rfind("cannot create " + Utf8(path) + " (error ", 0), 0u)
          << error.what();
      // Refusal() is empty for a failure of the file system, which tells it apart from a file that
      // was opened but is no acceptable BMP.
      EXPECT_EQ(error.Refusal(), "");
    }
  }
  EXPECT_TRUE(IsFolder(L"folder"));
  EXPECT_EQ(ReadBytes(L"folder\\inside.txt"), "kept");

  for (const std::wstring& path : {Path(L"missing \u00e9.bmp"), Path(L"no such folder\\a.bmp")})
    for (bool wholePicture : {false, true}) {
      SCOPED_TRACE(Utf8(path));
      try {
        if (wholePicture)
          bmp::Read(path);
        else
          bmp::ReadGeometry(path);
        ADD_FAILURE() << "read";
      } catch (const bmp::Error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("cannot open " + Utf8(path) + " (error ", 0), 0u)
            << error.what();
        EXPECT_EQ(error.Refusal(), "");
      }
    }
}

// A file of the destination's name is replaced by a whole picture only;
// one that may not be replaced stays as it was, and no building file is left.
TEST_F(BmpFiles, AnOlderFileIsReplacedByAWholePictureOrStaysAsItWas) {
  const Geometry geometry = Geometry::Padded(3, 2, 3, false);
  const std::vector<BYTE> frame = Frame(geometry);
  const std::string older = "an older picture";

  // A building file of a writer that is gone is removed by the first write
  // into its folder; one held open by a live writer stays.
  MakeFolder(L"frames");
  WriteBytes(L"frames\\old.bmp", older);
  WriteBytes(L"frames\\gone.bmp.0000BEEF.building-bmp", "cut short");
  // Share mode 0 makes other attempts to open the file fail while this handle lives, those for
  // deletion included. That is what marks its writer as still at work.
  HANDLE live = CreateFileW(Path(L"frames\\live.bmp.0000F00D.building-bmp").c_str(),
                            GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(live, INVALID_HANDLE_VALUE);
  bmp::Write(Path(L"frames\\old.bmp"), geometry, frame.data(), Depth::kFrames);
  EXPECT_EQ(ParseBottomUpBmp(ReadBytes(L"frames\\old.bmp")).problem, "");
  // Rows of 9 bytes are padded to 12, so the two rows make a file of 54 + 24 = 78 bytes.
  EXPECT_EQ(ReadBytes(L"frames\\old.bmp").size(), 54u + geometry.Bytes());
  EXPECT_EQ(NamesIn(Path(L"frames")),
            (std::vector<std::string>{"live.bmp.0000F00D.building-bmp", "old.bmp"}));
  // A folder of frames is read by a search for *.bmp, which must not list a
  // building file (a short name takes its extension from the last dot).
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(Path(L"frames\\*.bmp").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Utf8(found.cFileName), "old.bmp");
  // A second match would be the building file, found by its long or its short name.
  EXPECT_FALSE(FindNextFileW(search, &found)) << Utf8(found.cFileName);
  FindClose(search);
  // The handle has to be closed first, as its share mode bars the deletion that follows.
  CloseHandle(live);
  DeleteFileW(Path(L"frames\\live.bmp.0000F00D.building-bmp").c_str());

  struct Case {
    const char* what;
    std::wstring name;
    // prepare puts the obstacle in place before the write and release takes it away afterwards,
    // whether or not the write threw.
    std::function<void()> prepare, release;
  };
  HANDLE reader = INVALID_HANDLE_VALUE;
  const Case refusals[] = {
      {"a folder", L"folder.bmp", [&] { MakeFolder(L"folder.bmp"); }, [] {}},
      {"read-only", L"kept.bmp",
       [&] {
         WriteBytes(L"kept.bmp", older);
         SetFileAttributesW(Path(L"kept.bmp").c_str(), FILE_ATTRIBUTE_READONLY);
       },
       [&] { SetFileAttributesW(Path(L"kept.bmp").c_str(), FILE_ATTRIBUTE_NORMAL); }},
      {"open without sharing writes", L"shown.bmp",
       [&] {
         WriteBytes(L"shown.bmp", older);
         // Sharing reads alone keeps others from opening the file for writing or deleting it, so
         // it cannot be replaced while the handle is open.
         reader = CreateFileW(Path(L"shown.bmp").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
         ASSERT_NE(reader, INVALID_HANDLE_VALUE);
       },
       [&] { CloseHandle(reader); }},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.what);
    // Taken before prepare adds the case's own file or folder. Those of earlier cases stay in the
    // root, so the list grows from case to case.
    const std::vector<std::string> before = NamesIn(Root());
    c.prepare();
    try {
      bmp::Write(Path(c.name), geometry, frame.data(), Depth::kFrames);
      ADD_FAILURE() << "written";
    } catch (const bmp::Error& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind("cannot create " + Utf8(Path(c.name)) + " (error ", 0), 0u)
          << message;
    }
    c.release();
    if (IsFolder(c.name))
      EXPECT_EQ(NamesIn(Path(c.name)), std::vector<std::string>{});
    else
      EXPECT_EQ(ReadBytes(c.name), older);
    // The one name that may be new is the destination's. It is sorted into place to match the
    // order in which NamesIn lists names.
    std::vector<std::string> expected = before;
    expected.push_back(Utf8(c.name));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(Root()), expected) << "a building file was left";
  }
}

TEST_F(BmpFiles, PicturesNoFileHoldsAreRefusedAndAnOldFileStays) {
  WriteBytes(L"old.bmp", "an older picture");
  // These 64 bytes are far fewer than the 49156 that the widest geometry below claims, so that one
  // has to be refused before its pixels are read.
  const std::vector<BYTE> frame(64, 1);
  // The fields are width, height, bytes per pixel, row bytes and topDown. The 16385-pixel row is
  // padded correctly, 49155 to 49156, so the width itself is the ground for refusal. Rows of 5
  // bytes cannot hold two 3-byte pixels, which need 6. A negative height is refused even with
  // topDown set, since the row order is told by the flag and not by the sign.
  const Geometry geometries[] = {
      {0, 2, 3, 4, false},     {2, 0, 3, 8, false},     {16385, 1, 3, 49156, false},
      {2, 2, 2, 4, false},     {2, 2, 3, 5, false},     {1, -3, 4, 4, true},
  };
  for (const Geometry& geometry : geometries) {
    SCOPED_TRACE(testing::Message() << geometry.width << "x" << geometry.height << " of "
                                    << geometry.bytesPerPixel << " in " << geometry.rowBytes);
    try {
      bmp::Write(Path(L"old.bmp"), geometry, frame.data(), Depth::kFrames);
      ADD_FAILURE() << "written";
    } catch (const bmp::Error& error) {
      EXPECT_EQ(std::string(error.what()).rfind("cannot write " + Utf8(Path(L"old.bmp")), 0), 0u)
          << error.what();
    }
    EXPECT_EQ(ReadBytes(L"old.bmp"), "an older picture");
  }
}

TEST(PictureCopy, RowsTakeTheirPlaceAndDepthInTheTargetLayout) {
  for (int fromBpp : {3, 4})
    for (int toBpp : {3, 4})
      for (bool fromTopDown : {false, true})
        for (bool toTopDown : {false, true}) {
          SCOPED_TRACE(testing::Message() << fromBpp << (fromTopDown ? " top-down" : " bottom-up")
                                          << " to " << toBpp
                                          << (toTopDown ? " top-down" : " bottom-up"));
          Geometry from = Geometry::Padded(3, 4, fromBpp, fromTopDown);
          // Makes source rows 16 bytes long at both depths (9 padded to 12, or 12, plus 4), so the
          // copy cannot get by with the target's stride.
          from.rowBytes += 4;
          const Geometry to = Geometry::Padded(3, 4, toBpp, toTopDown);
          const std::vector<BYTE> pixels = Frame(from);
          // Filled with 0xEE so that a byte the copy leaves unwritten fails the checks below.
          std::vector<BYTE> out(to.Bytes(), 0xEE);
          bmp::CopyPicture(from, pixels.data(), to, out.data());
          for (int y = 0; y < 4; ++y) {
            const BYTE* row = &out[to.RowOffset(y)];
            for (int x = 0; x < 3; ++x) {
              unsigned char expected[4];
              PaintPixel(expected, x, y, fromBpp);
              // A 3-byte source has no fourth channel, and the copy must put 0 there in a 4-byte
              // target.
              if (fromBpp == 3) expected[3] = 0;
              for (int channel = 0; channel < toBpp; ++channel)
                ASSERT_EQ(row[x * toBpp + channel], expected[channel]) << x << "," << y;
            }
            // A 3-byte target has three padding bytes per row, 9 to 11; at four bytes the row is
            // exactly 12 long and the loop does nothing.
            for (long pad = 3L * toBpp; pad < to.rowBytes; ++pad)
              ASSERT_EQ(row[pad], 0) << "padding of row " << y;
          }
        }
}

}  // namespace
