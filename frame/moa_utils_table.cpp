// The wrapper's function table: position 0 queries the host callback; every
// other position forwards its arguments to one position of one further host
// interface, with the same query, call, release pattern as the helpers.
#include <cstdint>
#include <utility>

#include "moa_ids.h"
#include "moa_utils.h"

namespace xtra {
namespace {

// One row per position: the host service interface that it forwards to, the
// position called there and the number of arguments passed on. The rows of
// IID_HostForwardF query the host object given as their first argument
// instead of the host callback, and pass it their one argument. What each
// service does is the host's business; the table knows them by ID only.
struct ForwardOp {
  const MoaID* service;
  uint8_t position;
  uint8_t argc;
};

constexpr ForwardOp kOps[] = {
    {nullptr, 0, 0},  // 0: query interface, served apart
    {&IID_HostForwardA, 3, 2}, {&IID_HostForwardA, 5, 6}, {&IID_HostForwardA, 6, 1},
    {&IID_HostForwardA, 7, 1}, {&IID_HostForwardA, 8, 3}, {&IID_HostForwardA, 9, 3},
    {&IID_HostForwardB, 3, 2}, {&IID_HostForwardB, 4, 2}, {&IID_HostForwardB, 5, 2},
    {&IID_HostForwardB, 6, 2},
    {&IID_HostForwardC, 4, 2}, {&IID_HostForwardC, 5, 2}, {&IID_HostForwardC, 6, 2},
    {&IID_HostForwardC, 7, 2}, {&IID_HostForwardC, 8, 2}, {&IID_HostForwardC, 9, 2},
    {&IID_HostForwardC, 10, 2},
    {&IID_HostForwardD, 3, 2}, {&IID_HostForwardD, 4, 2},
    {&IID_HostForwardE, 3, 2}, {&IID_HostForwardE, 4, 2}, {&IID_HostForwardE, 5, 2},
    {&IID_HostForwardE, 6, 2}, {&IID_HostForwardE, 7, 1}, {&IID_HostForwardE, 8, 2},
    {&IID_HostForwardE, 9, 2}, {&IID_HostForwardE, 12, 1},
    {&IID_HostForwardF, 3, 1}, {&IID_HostForwardF, 4, 1}, {&IID_HostForwardF, 5, 1},
    {&IID_HostForwardF, 6, 1},
    {&IID_HostForwardG, 3, 5}, {&IID_HostForwardG, 17, 6}, {&IID_HostForwardG, 15, 2},
    {&IID_HostForwardG, 14, 2}, {&IID_HostForwardG, 4, 2}, {&IID_HostForwardG, 5, 3},
    {&IID_HostForwardG, 6, 4}, {&IID_HostForwardG, 7, 4}, {&IID_HostForwardG, 8, 4},
    {&IID_HostForwardG, 9, 4}, {&IID_HostForwardG, 10, 3}, {&IID_HostForwardG, 11, 3},
    {&IID_HostForwardG, 12, 2}, {&IID_HostForwardG, 13, 2}, {&IID_HostForwardG, 16, 2},
    {&IID_HostForwardG, 18, 2}, {&IID_HostForwardG, 19, 1}, {&IID_HostForwardG, 23, 2},
    {&IID_HostForwardG, 24, 2}, {&IID_HostForwardG, 20, 3}, {&IID_HostForwardG, 21, 3},
    {&IID_HostForwardG, 22, 1},
};
constexpr size_t kOpCount = sizeof(kOps) / sizeof(kOps[0]);
static_assert(kOpCount == 54, "the wrapper has 54 operations");

typedef uintptr_t Word;
template <size_t>
using WordAt = Word;

template <class... Args>
MoaError CallPosition(IMoaUnknown* source, const ForwardOp& op, Args... args) {
  IMoaUnknown* service = nullptr;
  source->QueryInterface(op.service, reinterpret_cast<void**>(&service));
  typedef MoaError(__stdcall * Fn)(IMoaUnknown*, Args...);
  Fn fn = reinterpret_cast<Fn>((*reinterpret_cast<void* const* const*>(service))[op.position]);
  MoaError status = fn(service, args...);
  if (service) service->Release();
  return status;
}

template <size_t K, class Seq>
struct Forward;

template <size_t K, size_t... I>
struct Forward<K, std::index_sequence<I...>> {
  static MoaError __stdcall Call(MoaUtils* self, WordAt<I>... args) {
    return CallPosition(self->Callback(), kOps[K], args...);
  }
};

template <size_t K>
struct ForwardOnObject {
  static MoaError __stdcall Call(MoaUtils* self, IMoaUnknown* object, Word arg) {
    return CallPosition(object, kOps[K], arg);
  }
};

MoaError __stdcall QueryInterfaceOp(MoaUtils* self, const MoaID* iid, void** out) {
  return self->Callback()->QueryInterface(iid, out);
}

template <size_t K>
const void* Entry() {
  if constexpr (K == 0) {
    return reinterpret_cast<const void*>(&QueryInterfaceOp);
  } else if constexpr (kOps[K].service == &IID_HostForwardF) {
    return reinterpret_cast<const void*>(&ForwardOnObject<K>::Call);
  } else {
    return reinterpret_cast<const void*>(
        &Forward<K, std::make_index_sequence<kOps[K].argc>>::Call);
  }
}

template <size_t... K>
const void* const* MakeTable(std::index_sequence<K...>) {
  static const void* const table[] = {Entry<K>()...};
  return table;
}

}  // namespace

const void* const* MoaUtils::ForwardingTable() {
  static const void* const* table = MakeTable(std::make_index_sequence<kOpCount>());
  return table;
}

}  // namespace xtra
