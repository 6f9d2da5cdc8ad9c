// The IBaseFilter Xtra's own members and, at the end, its declaration to the
// frame. Its native object is a DirectShow filter's IBaseFilter interface,
// referenced for the object's life: handed over at position 3 by a peer
// (FrameSieveChain's IBaseFilter()) or made by Create. Pointer is that
// interface's address, which other modules take as the filter. Every member
// runs on the host's script thread, in the apartment the host has set up
// there.
#include <windows.h>
#include <objbase.h>
#include <strmif.h>
#include <uuids.h>

#include <cwchar>

#include "class_id_text.h"
#include "common_members.h"
#include "converter.h"
#include "host_text.h"
#include "ibasefilter_interface_text.h"
#include "moa_errors.h"
#include "moa_ids.h"
#include "moa_utils.h"
#include "module.h"

using xtra::ScriptInstance;

namespace ibasefilter_xtra {
namespace {

// The filter, or null while the object has none: then Name reads "",
// Pointer 0, and only Create can give it one.
IBaseFilter* Filter(ScriptInstance& self) { return static_cast<IBaseFilter*>(self.native); }

// The object holds `filter` (a reference of its own) in place of the one it
// held.
void Hold(ScriptInstance& self, IBaseFilter* filter) {
  IBaseFilter* before = Filter(self);
  self.native = filter;
  if (before) before->Release();
}

void* MakeNoFilter() { return nullptr; }
void ReleaseFilter(void* native) { static_cast<IBaseFilter*>(native)->Release(); }

// What a peer hands over is asked for its IBaseFilter interface, so that the
// object never holds anything that is not a filter.
void TakeFilter(ScriptInstance& self, void* data) {
  IBaseFilter* filter = nullptr;
  if (data)
    static_cast<IUnknown*>(data)->QueryInterface(IID_IBaseFilter,
                                                 reinterpret_cast<void**>(&filter));
  Hold(self, filter);
}

MoaError ReadName(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  FILTER_INFO info = {};
  if (IBaseFilter* filter = Filter(self)) {
    if (FAILED(filter->QueryFilterInfo(&info))) info.achName[0] = 0;
    if (info.pGraph) info.pGraph->Release();
  }
  info.achName[MAX_FILTER_NAME - 1] = 0;
  xtra::MakeHostString(self, "wchar_t", info.achName, (wcslen(info.achName) + 1) * sizeof(WCHAR),
                       result);
  return kMoaErr_NoErr;
}

// Create(classId): a filter of the system's registered class of that ID, in
// place of the one held; 1, or 0 with the object unchanged.
MoaError Create(ScriptInstance& self, MoaMmCallInfo& call) {
  MoaID classId;
  xtra::Converter converter;
  IBaseFilter* made = nullptr;
  if (call.nargs >= 2 &&
      xtra::ReadHostString(self, &call.pArgs[1], "char", converter) == xtra::HostText::kWhole &&
      class_id_text::Parse(converter.Output(), &classId))
    CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                     reinterpret_cast<void**>(&made));
  if (made) Hold(self, made);
  self.utils->IntegerToValue(made ? 1 : 0, &call.resultValue);
  return kMoaErr_NoErr;
}

const xtra::Member<xtra::PropertyRead> kReads[] = {
    XTRA_COMMON_READS,
    {"Name", ReadName},
};

const xtra::Member<xtra::PropertyWrite> kWrites[] = {
    {"DirectorCode", xtra::WriteDirectorCodeBySetter},
};

const xtra::Member<xtra::MethodCall> kMethods[] = {
    XTRA_COMMON_METHODS,
    {"Create", Create},
};

}  // namespace
}  // namespace ibasefilter_xtra

const xtra::Module xtra::kModule = {
    .name = "IBaseFilter",
    .registrationClassId =
        MOA_ID(0x2BBD1618, 0xE5CC, 0x4EDE, 0xBF, 0x81, 0x6D, 0x78, 0x96, 0x06, 0x0D, 0xA4),
    // The class that FrameSieveChain's IBaseFilter() asks the host for: the
    // ID of the IBaseFilter interface.
    .scriptClassId = CLSID_BaseFilterXtra,
    .messageTable = "xtra IBaseFilter\nnew object me\n",
    .printFormat = "< IBaseFilter %d>",
    .interfaceText = ibasefilter_xtra::kInterfaceText,
    .interfaceTextBytes = sizeof(ibasefilter_xtra::kInterfaceText),
    .makeNative = ibasefilter_xtra::MakeNoFilter,
    .releaseNative = ibasefilter_xtra::ReleaseFilter,
    .reads = xtra::Table(ibasefilter_xtra::kReads),
    .writes = xtra::Table(ibasefilter_xtra::kWrites),
    .methods = xtra::Table(ibasefilter_xtra::kMethods),
    .takeData = ibasefilter_xtra::TakeFilter,
};
