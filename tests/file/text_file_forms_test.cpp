// Text files as the File Xtra's writers leave them and as its readers take
// them: what a write without a text does, and the wide form that Windows
// programs write and read (byte-order mark, little-endian units, CR LF units)
// next to the form earlier versions of the Xtra wrote.
#include "file_fixture.h"

using namespace testhost;
using namespace file_xtra_test;
using namespace xtra_test;

namespace {

class TextFileForms : public FileXtraTest {};

const char* const kWriters[] = {"FileWriteCText", "FileWriteWText"};

TEST_F(TextFileForms, AWriteWithoutATextLeavesTheFileAsItWas) {
  const struct {
    const char* what;
    std::vector<Arg> text;  // the arguments after the file name
  } cases[] = {
      {"no text", {}},
      {"an integer", {5}},
      {"an integer, then a string", {5, "x"}},
  };
  for (const char* writer : kWriters) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(writer) + " with " + c.what);
      WriteBytes(L"kept.txt", "earlier content");
      for (const char* name : {"kept.txt", "absent.txt"}) {
        std::vector<Arg> args{Path(name)};
        args.insert(args.end(), c.text.begin(), c.text.end());
        Answer answer = file->Call(writer, args);
        EXPECT_EQ(answer.status, 0);
        EXPECT_EQ(answer.value.Int(), 0) << name;
      }
      EXPECT_EQ(ReadBytes(L"kept.txt"), "earlier content");
      EXPECT_FALSE(Exists(L"absent.txt"));
    }
  }
}

TEST_F(TextFileForms, AnEmptyTextEmptiesTheFile) {
  for (const char* writer : kWriters) {
    SCOPED_TRACE(writer);
    WriteBytes(L"emptied.txt", "earlier content");
    EXPECT_EQ(file->Call(writer, {Path("emptied.txt"), ""}).value.Int(), 1);
    EXPECT_EQ(ReadBytes(L"emptied.txt"), "");
    EXPECT_EQ(file->Call(writer, {Path("made.txt"), ""}).value.Int(), 1);
    EXPECT_EQ(ReadBytes(L"made.txt"), "");
    DeleteFileW(WidePath(L"made.txt").c_str());
  }
}

}  // namespace
