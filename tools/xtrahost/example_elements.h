// The example module's chain elements (imagefilters.dll) as a script reaches
// them: the module is loaded at the first request, and the elements it makes
// live until this object goes, which must be after every FrameSieveChain
// filter that may still call them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "imagefilters.h"

namespace xtrahost {

class ExampleElements {
 public:
  explicit ExampleElements(const std::wstring& path);
  ~ExampleElements();
  ExampleElements(const ExampleElements&) = delete;
  ExampleElements& operator=(const ExampleElements&) = delete;

  // A new element of the named kind. Throws std::runtime_error saying why
  // there is none.
  void* Make(const std::string& kind);

 private:
  void Load();

  std::wstring path_;
  HMODULE library_ = nullptr;
  CreateImageFilterProc create_ = nullptr;
  DestroyImageFilterProc destroy_ = nullptr;
  std::vector<void*> made_;
};

}  // namespace xtrahost
