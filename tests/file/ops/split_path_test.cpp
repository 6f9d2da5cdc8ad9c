#include "split_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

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
      // Parts of 256 characters and more, which the runtime's own split empties.
      {L"C:" + std::wstring(255, L'd') + L"\\n", true, L"C:", std::wstring(255, L'd') + L"\\", L"n",
       L""},
      {L"\\" + std::wstring(256, L'n') + L".e", true, L"", L"\\", std::wstring(256, L'n'), L".e"},
      {L"n." + std::wstring(255, L'e'), true, L"", L"", L"n", L"." + std::wstring(255, L'e')},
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

// The runtime's own split, where it can hold every part, gives the same parts
// for every mix of drive, dir and name forms.
TEST(SplitPathTest, AgreesWithTheRuntimeWhereItSplits) {
  const std::wstring drives[] = {L"", L"C:", L"z:", L":", L"C"};
  const std::wstring dirs[] = {L"",    L"\\",   L"/",     L"a\\",     L"a/b\\", L"\\\\srv\\sh\\",
                               L"..\\", L".\\", L"d.e\\", L"d.e/f", L"x:\\"};
  const std::wstring names[] = {L"", L"n", L"n.e", L".e", L"n.", L"a.b.c", L"..", L".", L"a:b"};
  const std::wstring longDir = L"\\" + std::wstring(250, L'd') + L"\\";
  std::vector<std::wstring> paths;
  for (const std::wstring& drive : drives) {
    for (const std::wstring& dir : dirs) {
      for (const std::wstring& name : names) paths.push_back(drive + dir + name);
    }
    paths.push_back(drive + longDir + L"n.e");
  }
  for (const std::wstring& path : paths) {
    SCOPED_TRACE(testing::PrintToString(path));
    wchar_t drive[kPathChars], dir[kPathChars], fname[kPathChars], ext[kPathChars];
    _wsplitpath(path.c_str(), drive, dir, fname, ext);
    PathParts parts;
    ASSERT_TRUE(SplitPath(path.c_str(), parts));
    EXPECT_EQ(std::wstring(parts.drive), drive);
    EXPECT_EQ(std::wstring(parts.dir), dir);
    EXPECT_EQ(std::wstring(parts.fname), fname);
    EXPECT_EQ(std::wstring(parts.ext), ext);
  }
}

}  // namespace
}  // namespace file_xtra
