/*
 * Checks volume listing and mount-path lookup against the volumes of the machine that runs the
 * tests, so results depend on that system. Names from ListVolumes are fed to GetVolumePathNames,
 * whose carriage-return-joined answer is split again for checking. The joining itself is tested
 * apart, on fixed lists.
 */
#include "volumes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

namespace file_xtra {
namespace {

using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::StartsWith;

// An empty text gives no parts, and a closing separator adds no empty one: "C:\" CR "D:\" gives
// two.
std::vector<std::wstring> SplitAtCarriageReturns(const std::wstring& text) {
  std::vector<std::wstring> parts;
  std::wstringstream stream(text);
  std::wstring part;
  while (std::getline(stream, part, L'\r')) parts.push_back(part);
  return parts;
}

TEST(VolumesTest, ListsVolumeIdentifierPaths) {
  PathSlotList volumes;
  ASSERT_EQ(ListVolumes(volumes), 1);
  ASSERT_FALSE(volumes.empty());
  for (const PathSlot& volume : volumes) {
    const std::wstring name = volume.text;
    EXPECT_THAT(name, StartsWith(L"\\\\?\\Volume{"));
    EXPECT_THAT(name, EndsWith(L"}\\"));
  }
}

TEST(VolumesTest, ListedVolumesAreMountedAtDriveRoots) {
  PathSlotList volumes;
  ASSERT_EQ(ListVolumes(volumes), 1);
  std::vector<std::wstring> mountPaths;
  for (const PathSlot& volume : volumes) {
    const std::wstring paths = GetVolumePathNames(volume.text);
    // Holds only where every listed volume is mounted somewhere. PrintToString turns the wide name
    // into narrow text the message stream can take.
    EXPECT_FALSE(paths.empty()) << testing::PrintToString(std::wstring(volume.text));
    for (const std::wstring& path : SplitAtCarriageReturns(paths)) {
      EXPECT_THAT(path, EndsWith(L"\\"));
      mountPaths.push_back(path);
    }
  }
  wchar_t windows[MAX_PATH] = {};
  // More than three characters guarantees that the root prefix taken below is there.
  ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 3u);
  EXPECT_THAT(mountPaths, Contains(std::wstring(windows, 3)));  // e.g. C:\ .
}

TEST(VolumesTest, NamesThatAreNotVolumesHaveNoMountPaths) {
  const wchar_t* names[] = {
      L"",
      L"C:\\",
      L"\\\\?\\Volume{00000000-0000-0000-0000-0000000000ff}\\",
      L"not a volume",
  };
  for (const wchar_t* name : names) {
    EXPECT_EQ(GetVolumePathNames(name), L"") << testing::PrintToString(std::wstring(name));
  }
}

TEST(VolumesTest, MountPathsAreJoinedWithCarriageReturns) {
  struct Case {
    // L"C:\\\0" thus ends in two NULs, one closing the entry and one the list; L"" has just one,
    // so an empty list must be recognised at its first character.
    const wchar_t* texts;  // each literal brings the list's closing NUL
    std::wstring joined;
  };
  const Case cases[] = {
      {L"", L""},
      {L"C:\\\0", L"C:\\"},
      {L"C:\\\0D:\\mnt\\x\\\0E:\\\0", L"C:\\\rD:\\mnt\\x\\\rE:\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinMultiString(c.texts), c.joined);
}

}  // namespace
}  // namespace file_xtra
