// The file that a writer builds its output in: beside the destination, under
// the destination's name with ".XXXXXXXX" and the writer's suffix added
// (eight hex digits that keep runs at the same moment apart), held open
// without sharing for as long as it is written, and given the destination's
// name only when complete, so that a write that fails leaves a file of that
// name as it was. A writer that is killed leaves its building file behind;
// the first writer of the same suffix into that folder in each process
// removes every such file that no live writer holds open.
#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>

namespace building {

// How a kind of output names its building files and its failures.
struct Naming {
  // ".building-avi": not beginning with the destination's extension, since
  // the short name that the system makes for a long one takes the first
  // three letters of its last extension, and a search for "*.avi" would
  // list a file ending ".avi-building" by that name.
  const wchar_t* suffix;
  // "cannot WHAT ... PATH (error N)" as the writer says it.
  std::string (*failure)(const char* what, const std::wstring& path, DWORD error);
};

class BuildingFile {
 public:
  // Removes the building files of writers that are gone from the folder of
  // `destination` (the first time in this process), then makes this
  // one's. Throws std::runtime_error
  // (naming.failure "create") when `destination` is a folder or a file that
  // cannot be replaced, or its folder cannot be written. The destination
  // itself is not touched.
  BuildingFile(const std::wstring& destination, const Naming& naming);
  // Not given its name: the file is removed.
  ~BuildingFile();
  BuildingFile(const BuildingFile&) = delete;
  BuildingFile& operator=(const BuildingFile&) = delete;

  // Writes all of `bytes` at `offset`; throws std::runtime_error (naming.failure
  // "write") when the system takes no more.
  void WriteAt(uint64_t offset, const void* bytes, size_t count);
  // The complete file takes the destination's name, replacing a file of that
  // name; throws when it cannot (the building file is then removed).
  void Complete();
  // Marks the file for removal, at the latest when the process ends; safe
  // from any thread while another writes. Complete then refuses.
  void Abandon();

  const std::wstring& Name() const { return name_; }

 private:
  std::runtime_error Failure(const char* what, DWORD error) const;

  const Naming naming_;
  const std::wstring destination_;  // as given, for messages
  std::wstring fullDestination_;    // as it was at the start, whatever the current folder becomes
  std::wstring name_;
  std::mutex handleMutex_;  // Complete and Abandon against each other
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool abandoned_ = false;
};

}  // namespace building
