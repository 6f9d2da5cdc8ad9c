#include "split_path.h"

#include <gtest/gtest.h>

#include <string>

namespace file_xtra {
namespace {

struct SplitCase {
  std::wstring path;
  bool split;
  std::wstring drive, dir, fname, ext;
};

// A path of exactly `length` characters: a dir part of backslashes and
// letters, then the name "n.ext".
std::wstring PathOfLength(size_t length) {
  std::wstring dir = L"\\";
  while (dir.size() < length - 6) dir += L"d\\";
  dir.resize(length - 6, L'd');
  dir += L'\\';
  return dir + L"n.ext";
}

TEST(SplitPathTest, PartsFollowTheRuntimeRules) {
  const std::wstring longest = PathOfLength(kPathChars - 1);
  const SplitCase cases[] = {
      {L"C:\\dir\\sub\\name.tar.gz", true, L"C:", L"\\dir\\sub\\", L"name.tar", L".gz"},
      {L"readme", true, L"", L"", L"readme", L""},
      {L"C:/a/b.c", true, L"C:", L"/a/", L"b", L".c"},
      {L"C:name", true, L"C:", L"", L"name", L""},
      {L"\\\\server\\share\\f", true, L"", L"\\\\server\\share\\", L"f", L""},
      {L"", true, L"", L"", L"", L""},
      {longest, true, L"", longest.substr(0, longest.size() - 5), L"n", L".ext"},
      // Too long for the part buffers: not split at all.
      {PathOfLength(kPathChars), false, L"", L"", L"", L""},
      {std::wstring(1000, L'x') + L".ext", false, L"", L"", L"", L""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.path));
    PathParts parts;
    parts.fname[0] = L'?';  // results never carry over from before
    EXPECT_EQ(SplitPath(c.path.c_str(), parts), c.split);
    EXPECT_EQ(std::wstring(parts.drive), c.drive);
    EXPECT_EQ(std::wstring(parts.dir), c.dir);
    EXPECT_EQ(std::wstring(parts.fname), c.fname);
    EXPECT_EQ(std::wstring(parts.ext), c.ext);
  }
}

}  // namespace
}  // namespace file_xtra
