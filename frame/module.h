// What a module built on the frame hands it: its identity, its texts, its
// native object and its member tables, in the order in which the entries of
// the script object compare member names. The frame itself knows no module;
// each module defines kModule once, at the end of the file of its handlers,
// with designated initializers: a new member is one row there and one line
// of the module's interface text.
#pragma once

#include <cstddef>

#include "moa_interfaces.h"

namespace xtra {

class MoaUtils;

// The script class instance: the host's 24 bytes, then the script object.
struct ScriptInstance {
  MoaInstanceHeader host;
  MoaUtils* utils;        // host value wrapper
  char hostEncoding[256]; // encoding of every host string of this object
  void* native;           // the module's native object
};
static_assert(sizeof(ScriptInstance) == 288, "script class instances are 288 bytes");
static_assert(offsetof(ScriptInstance, utils) == 24, "script object layout");
static_assert(offsetof(ScriptInstance, hostEncoding) == 28, "script object layout");
static_assert(offsetof(ScriptInstance, native) == 284, "script object layout");

// A handler returns a status for the host, or kContinueDispatch to let the
// entry go on comparing the call's name with the members after it.
enum : MoaError { kContinueDispatch = 1 };

typedef MoaError (*PropertyRead)(ScriptInstance& self, MoaLong indexCount,
                                 const MoaMmValue* indexValues, MoaMmValue* result);
typedef MoaError (*PropertyWrite)(ScriptInstance& self, MoaLong indexCount,
                                  const MoaMmValue* indexValues, const MoaMmValue* newValue);
typedef MoaError (*MethodCall)(ScriptInstance& self, MoaMmCallInfo& call);

template <class Handler>
struct Member {
  const char* name;  // the text made into a symbol and compared
  Handler handler;
};

template <class Handler>
struct MemberTable {
  const Member<Handler>* members;
  size_t count;
};

struct Module {
  const char* name;          // type name, and the Xtra's name
  MoaID registrationClassId;
  MoaID scriptClassId;
  const char* messageTable;  // registered under "msgTable"
  const char* printFormat;   // rendered with the interface object's address
  const char* interfaceText; // in the narrow system character set
  size_t interfaceTextBytes; // closing NUL included
  void* (*makeNative)();
  void (*releaseNative)(void* native);
  MemberTable<PropertyRead> reads;
  MemberTable<PropertyWrite> writes;
  MemberTable<MethodCall> methods;
  // What the object does with the data a peer hands it at position 3
  // (SetData); null for modules that take none.
  void (*takeData)(ScriptInstance& self, void* data) = nullptr;
};

template <class Handler, size_t N>
constexpr MemberTable<Handler> Table(const Member<Handler> (&members)[N]) {
  return {members, N};
}

extern const Module kModule;

}  // namespace xtra
