// The FrameSieveChain Xtra's own members.
#pragma once

#include "module.h"

namespace fsc_xtra {

// A const at namespace scope has internal linkage by default; extern lets the member tables in
// another source file link to these.
extern const xtra::PropertyRead kReadBaseFilter, kReadAlignment, kReadShow, kReadMixed;
extern const xtra::PropertyWrite kWriteAlignment, kWriteShow, kWriteMixed;
extern const xtra::MethodCall kBaseFilter, kSetAlignment, kAppendFilter, kRemoveFilter,
    kClearFilter, kSetShow, kSetMixed, kGetAlignment, kGetShow, kGetMixed;

}  // namespace fsc_xtra
