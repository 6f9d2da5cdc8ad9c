// A FileSystem script object loaded through the test host, and a scratch
// folder of the test's own on C:; paths cross to the object as UTF-8 host
// strings unless a test sets another DirectorCode.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "scratch_folder.h"
#include "script_object.h"
#include "xtra_module.h"

namespace filesystem_xtra_test {

std::string Utf8(const std::wstring& text);

using file_xtra_test::ReadFileBytes;
using file_xtra_test::WriteFileBytes;

// Links to a folder, made as the system makes them. False when the file
// system cannot hold them.
bool MakeJunction(const std::wstring& link, const std::wstring& target);
bool MakeSymbolicLink(const std::wstring& link, const std::wstring& target);
// The folder of links of the Unix side made for this run of the program
// (tests/filesystem/run_with_unix_links.sh): "outside", and for each use a
// folder with "tree\sub\link" or "link"; "" when the program runs without.
std::wstring UnixLinksFolder();

class FileSystemTest : public file_xtra_test::ScratchFolderTest {
 public:
  void SetUp() override;
  void TearDown() override;

  // A path in the scratch folder as a UTF-8 host string.
  std::string At(const std::wstring& relative) const { return Utf8(Path(relative)); }

  testhost::Answer Call(const std::string& member, std::initializer_list<testhost::Arg> args = {}) {
    return fs->Call(member, args);
  }
  MoaLong Int(const std::string& member, std::initializer_list<testhost::Arg> args) {
    return fs->Call(member, args).value.Int();
  }
  std::string Error() { return fs->Call("Error").value.Str(); }

  // Makes a folder outside the scratch folder, removed at the end of the
  // test, and gives its path.
  std::wstring OutsideFolder(const std::wstring& name);
  // A folder on a second drive, over another file system than C:; empty
  // when the machine has none.
  std::wstring OtherDriveFolder();

  static long CountEntries(const std::wstring& folder);

  testhost::TestHost host;
  std::unique_ptr<testhost::XtraModule> module;
  std::unique_ptr<testhost::ScriptObject> fs;

 private:
  std::wstring outside_;
  std::wstring otherDrive_;
};

}  // namespace filesystem_xtra_test
