// Text files that the system takes only in part, as on a full disk: the
// program runs with a limit on the size of the files it writes
// (tests/bmp/with_file_limit.sh, which gives it in FILE_SIZE_LIMIT_BYTES).
// An older file of the same name must come through such a write as it was,
// and a new one must not be left cut.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "file_size_limit.h"
#include "folder_names.h"
#include "scratch_folder.h"
#include "text_file.h"
#include "utf8.h"

using namespace file_xtra_test;

namespace file_xtra {
namespace {

class TextCutShort : public ScratchFolderTest {};

TEST_F(TextCutShort, AnOlderFileComesThroughAsItWasAndANewOneIsNotLeftCut) {
  const long limit = FileSizeLimit();
  ASSERT_GT(limit, 0) << "run through with_file_limit.sh";
  const std::wstring name = L"notes \u00e9\u5199.txt";
  const std::string older = "older notes\r\nkept byte for byte";
  const struct {
    const char* kind;
    bool wide;
  } kinds[] = {{"narrow", false}, {"wide", true}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    // Stored, a narrow line feed takes two bytes (CR LF) and a wide one
    // four, after the wide file's two-byte mark.
    for (size_t characters : {size_t(limit / 8), size_t(limit / 2 + 16)}) {
      SCOPED_TRACE(characters);
      const bool fits = characters < size_t(limit / 4);
      const std::string narrow(characters, '\n');
      const std::wstring wide(characters, L'\n');
      const auto write = [&] {
        return kind.wide ? WriteWideTextFile(Path(name).c_str(), wide.data(), wide.size())
                         : WriteTextFile(Path(name).c_str(), narrow.data(), narrow.size());
      };
      for (bool olderThere : {true, false}) {
        SCOPED_TRACE(olderThere ? "over an older file" : "a new file");
        if (olderThere) WriteBytes(name, older);
        EXPECT_EQ(write(), fits ? 1 : 0);
        const std::string there = ReadBytes(name);
        if (fits) {
          EXPECT_EQ(there.size(), kind.wide ? 2 + 4 * characters : 2 * characters);
        } else {
          // Compared whole, but not printed whole: a cut file is megabytes.
          EXPECT_TRUE(there == (olderThere ? older : "<missing>"))
              << there.size() << " bytes there, beginning " << testing::PrintToString(there.substr(0, 40));
        }
        EXPECT_EQ(NamesIn(Root()), (fits || olderThere ? std::vector<std::string>{wide_text::Utf8(name)}
                                                       : std::vector<std::string>{}));
        DeleteFileW(Path(name).c_str());
      }
    }
  }
}

}  // namespace
}  // namespace file_xtra
