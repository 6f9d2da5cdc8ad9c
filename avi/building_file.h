// The file that an AVI is built in: beside its destination, under the
// destination's name with ".XXXXXXXX.avi-building" added (eight hex digits
// that keep runs at the same moment apart), held open without sharing
// for as long as it is written, and given the destination's name only when
// complete. A writer that is killed leaves it behind; the next writer into
// that folder removes every such file that no live writer holds open.
#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace avi {

class BuildingFile {
 public:
  // Removes the building files of writers that are gone from the folder of
  // `destination`, then makes this one's. Throws std::runtime_error
  // ("cannot create the AVI file ...") when `destination` is a folder or a
  // file that cannot be replaced, or its folder cannot be written. The
  // destination itself is not touched.
  explicit BuildingFile(const std::wstring& destination);
  // Not given its name: the file is removed.
  ~BuildingFile();
  BuildingFile(const BuildingFile&) = delete;
  BuildingFile& operator=(const BuildingFile&) = delete;

  // Writes at `offset`; throws std::runtime_error naming the destination.
  void WriteAt(uint64_t offset, const void* bytes, size_t count);
  // The complete file takes the destination's name, replacing a file of that
  // name; throws when it cannot (the building file is then removed).
  void Complete();
  // Marks the file for removal, at the latest when the process ends; safe
  // from any thread while another writes. Complete then refuses.
  void Abandon();

  const std::wstring& Name() const { return name_; }

 private:
  const std::wstring destination_;  // as given, for messages
  std::wstring fullDestination_;    // as it was at the start, whatever the current folder becomes
  std::wstring name_;
  std::mutex handleMutex_;  // Complete and Abandon against each other
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool abandoned_ = false;
};

// The suffix of every building file's name.
extern const wchar_t kBuildingSuffix[];

}  // namespace avi
