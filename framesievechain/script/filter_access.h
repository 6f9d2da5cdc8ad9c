// What the script surface reaches of the video filter that it owns: making
// and releasing it, its IBaseFilter interface, its settings (Alignment, Show,
// Mixed) and its chain. All on the script thread.
#pragma once

#include <windows.h>

struct IBaseFilter;
class FrameSieveChain;

namespace fsc_xtra {

class FilterAccess {
 public:
  // A new filter with the script object's reference on it.
  static void* Make();
  static void Release(void* filter);

  explicit FilterAccess(void* filter);
  // A new reference to the filter's IBaseFilter interface.
  IBaseFilter* BaseFilter() const;
  LONG Alignment() const;
  void SetAlignment(LONG alignment) const;
  bool Show() const;
  void SetShow(bool show) const;
  bool Mixed() const;
  void SetMixed(bool mixed) const;
  void AppendFilter(void* element) const;
  void RemoveFilter(void* element) const;
  void ClearFilter() const;

 private:
  ::FrameSieveChain* filter_;
};

}  // namespace fsc_xtra
