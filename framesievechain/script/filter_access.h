// What the script surface reaches of the video filter that it owns: making
// and releasing it, its IBaseFilter interface, its settings (Alignment, Show,
// Mixed) and its chain. Every call comes from the script thread; the filter
// may meanwhile be streaming on a graph's thread, which reads the settings
// and takes the chain lock for each sample.
#pragma once

#include <windows.h>

struct IBaseFilter;
namespace fsc_filter {
class FrameSieveChain;
}  // namespace fsc_filter

namespace fsc_xtra {

class FilterAccess {
 public:
  // A new filter with the script object's reference on it, or null when it
  // cannot be made.
  static void* Make();
  static void Release(void* filter);

  // `filter` is not null: callers answer for a script object without one.
  explicit FilterAccess(void* filter);
  // A new reference to the filter's IBaseFilter interface.
  IBaseFilter* BaseFilter() const;
  LONG Alignment() const;
  void SetAlignment(LONG alignment) const;
  bool Show() const;
  void SetShow(bool show) const;
  bool Mixed() const;
  void SetMixed(bool mixed) const;
  // Refuses, adding nothing, what is plainly no element: an address the
  // chain refuses, and any FrameSieveChain filter.
  void AppendElement(void* element) const;
  void RemoveElement(void* element) const;
  void ClearElements() const;

 private:
  fsc_filter::FrameSieveChain* filter_;
};

}  // namespace fsc_xtra
