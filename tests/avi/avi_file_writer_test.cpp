// avi::FileWriter on disk: a destination it cannot use is named and left
// alone, a file not finished never replaces the destination and leaves
// nothing behind, and a finished one does replace it. What the file holds is
// read back by ffmpeg and Wine's splitter in xtrahost's real-video tests.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "avi_file_writer.h"
#include "folder_names.h"
#include "scratch_folder.h"
#include "utf8.h"

using namespace file_xtra_test;

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const avi::FrameFormat kFormat{5, 3, 3};  // rows of 15 bytes padded to 16

using wide_text::Utf8;

class AviFileWriter : public ScratchFolderTest {
 protected:
  std::vector<unsigned char> Frame(unsigned char value, const avi::FrameFormat& format = kFormat) {
    return std::vector<unsigned char>(format.FrameBytes(), value);
  }
  bool AnyBuildingFile() const { return !NamesIn(Root(), L"*.building-avi").empty(); }
};

TEST_F(AviFileWriter, DestinationsItCannotUseAreNamedAndLeftAsTheyWere) {
  MakeFolder(L"folder.avi");
  WriteBytes(L"readonly.avi", "kept");
  SetFileAttributesW(Path(L"readonly.avi").c_str(), FILE_ATTRIBUTE_READONLY);
  for (const wchar_t* name : {L"folder.avi", L"readonly.avi", L"no\\such\\folder.avi"}) {
    SCOPED_TRACE(Utf8(name));
    try {
      avi::FileWriter writer(Path(name));
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), StartsWith("cannot create the AVI file " + Utf8(Path(name))));
    }
    EXPECT_FALSE(AnyBuildingFile());
  }
  EXPECT_TRUE(IsFolder(L"folder.avi"));
  EXPECT_EQ(ReadBytes(L"readonly.avi"), "kept");
  SetFileAttributesW(Path(L"readonly.avi").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(AviFileWriter, AFileNotFinishedNeverReplacesTheDestinationAndLeavesNothing) {
  struct Case {
    const char* ending;
    std::function<void(avi::FileWriter&)> end;  // may throw
    const char* error;                          // what it throws; empty: nothing
  };
  const Case cases[] = {
      {"let go after two frames", [](avi::FileWriter&) {}, ""},
      {"given up, then finished",
       [](avi::FileWriter& writer) {
         writer.Abandon();
         writer.Finish();
       },
       "cannot write the AVI file"},
      {"a frame of another size",
       [this](avi::FileWriter& writer) {
         const avi::FrameFormat other{6, 3, 3};
         writer.Write(other, 400000, Frame(9, other).data());
       },
       "frame 2 is 6x3 RGB24, the AVI file's frames are 5x3 RGB24"},
  };
  WriteBytes(L"out.avi", "an earlier file");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending);
    std::string thrown;
    try {
      avi::FileWriter writer(Path(L"out.avi"));
      for (unsigned char value : {1, 2}) writer.Write(kFormat, 400000, Frame(value).data());
      EXPECT_TRUE(Exists(writer.BuildingName().substr(Root().size() + 1)));
      c.end(writer);
    } catch (const std::runtime_error& error) {
      thrown = error.what();
    }
    EXPECT_THAT(thrown, HasSubstr(c.error));
    EXPECT_EQ(thrown.empty(), *c.error == '\0') << thrown;
    EXPECT_EQ(ReadBytes(L"out.avi"), "an earlier file");
    EXPECT_FALSE(AnyBuildingFile());
  }
  try {
    avi::FileWriter writer(Path(L"out.avi"));
    writer.Finish();
    ADD_FAILURE() << "finished without frames";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr("no frame arrived for the AVI file"));
  }
  EXPECT_EQ(ReadBytes(L"out.avi"), "an earlier file");
  EXPECT_FALSE(AnyBuildingFile());
}

TEST_F(AviFileWriter, AFinishedFileReplacesTheDestination) {
  WriteBytes(L"out.avi", "an earlier file");
  avi::FileWriter writer(Path(L"out.avi"));
  const std::wstring building = writer.BuildingName();
  EXPECT_THAT(Utf8(building), StartsWith(Utf8(Path(L"out.avi.")))) << "beside the destination";
  for (unsigned char value : {1, 2, 3}) writer.Write(kFormat, 400000, Frame(value).data());
  EXPECT_EQ(ReadBytes(L"out.avi"), "an earlier file");
  // A program or a script that lists the folder's AVI files while this one
  // is built finds the earlier file only: not by the building file's name,
  // nor by the short name the system makes for it (whose extension is the
  // first three letters of the name's last one).
  EXPECT_EQ(NamesIn(Root(), L"*.avi"), std::vector<std::string>{"out.avi"});
  writer.Finish();
  EXPECT_EQ(writer.FramesWritten(), 3);
  const std::string file = ReadBytes(L"out.avi");
  EXPECT_EQ(file.substr(0, 4), "RIFF");
  EXPECT_EQ(file.substr(8, 4), "AVI ");
  // The three frames' data, each after its chunk header, in order.
  size_t at = 0;
  for (char value : {1, 2, 3}) {
    at = file.find("00db", at + 1);
    while (at != std::string::npos && file.compare(at + 8, 48, std::string(48, value)) != 0)
      at = file.find("00db", at + 1);
    ASSERT_NE(at, std::string::npos) << "frame " << int(value);
  }
  EXPECT_FALSE(AnyBuildingFile());
}

}  // namespace
