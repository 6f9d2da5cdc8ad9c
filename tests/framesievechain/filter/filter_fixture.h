// A FrameSieveChain made as its script object makes it: on the heap, with one
// reference taken through IBaseFilter.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include "frame_sieve_chain.h"
#include "test_graph.h"

namespace fsc_filter_test {

// The filter's tests name its parts and the graph test support plainly.
using namespace fsc_filter;
using namespace graph_test;

struct MadeFilter {
  fsc_filter::FrameSieveChain* object = nullptr;  // not referenced: lives while `filter` holds it
  Microsoft::WRL::ComPtr<IBaseFilter> filter;
};

inline MadeFilter MakeFrameSieveChain() {
  MadeFilter made;
  made.object = new fsc_filter::FrameSieveChain();
  made.filter = static_cast<IBaseFilter*>(made.object);  // the first reference
  return made;
}

}  // namespace fsc_filter_test
