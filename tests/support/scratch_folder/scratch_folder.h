// A fresh folder of its own for every test, under the system's temp folder,
// removed with everything in it afterwards. The current directory is put back
// as it was, since some cases change it.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace file_xtra_test {

// Removes a folder with everything in it; a link inside it loses the link
// only, what it points to is not entered.
void RemoveTree(const std::wstring& folder);

// Whole files by full path, in binary mode; "<missing>" when the file cannot
// be read.
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
std::string ReadFileBytes(const std::wstring& path);

class ScratchFolderTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // The scratch folder's path, without a trailing backslash.
  const std::wstring& Root() const { return root_; }
  // A path inside the scratch folder.
  std::wstring Path(const std::wstring& relative) const { return root_ + L"\\" + relative; }

  void MakeFolder(const std::wstring& relative) const;
  void WriteBytes(const std::wstring& relative, const std::string& bytes) const;
  // A file of the given length whose content is never written (sparse where
  // the file system allows it).
  void MakeFileOfLength(const std::wstring& relative, long long length) const;
  void Hide(const std::wstring& relative) const;
  // The file's bytes, read in binary mode; "<missing>" when it cannot be read.
  std::string ReadBytes(const std::wstring& relative) const;
  bool IsFolder(const std::wstring& relative) const;
  bool Exists(const std::wstring& relative) const;

 private:
  std::wstring root_;
  std::wstring savedDirectory_;
};

}  // namespace file_xtra_test
