// The wrapper's function table: position 0 queries the host callback; every
// other position forwards its arguments to one position of one further host
// interface, with the same query, call, release pattern as the helpers.
#include <cstdint>
#include <utility>

#include "moa_ids.h"
#include "moa_utils.h"

namespace xtra {
namespace {

enum Target : uint8_t { A, B, C, D, E, F, G };

// Positions 28 to 31 (interface F) query the host object given as their first
// argument instead of the host callback, and pass it their one argument.
struct ForwardOp {
  Target target;
  uint8_t position;
  uint8_t argc;
};

constexpr ForwardOp kOps[] = {
    {A, 0, 0},  // 0: query interface, served apart
    {A, 3, 2},  {A, 5, 6},  {A, 6, 1},  {A, 7, 1},  {A, 8, 3},  {A, 9, 3},
    {B, 3, 2},  {B, 4, 2},  {B, 5, 2},  {B, 6, 2},
    {C, 4, 2},  {C, 5, 2},  {C, 6, 2},  {C, 7, 2},  {C, 8, 2},  {C, 9, 2},  {C, 10, 2},
    {D, 3, 2},  {D, 4, 2},
    {E, 3, 2},  {E, 4, 2},  {E, 5, 2},  {E, 6, 2},  {E, 7, 1},  {E, 8, 2},  {E, 9, 2},
    {E, 12, 1},
    {F, 3, 1},  {F, 4, 1},  {F, 5, 1},  {F, 6, 1},
    {G, 3, 5},  {G, 17, 6}, {G, 15, 2}, {G, 14, 2}, {G, 4, 2},  {G, 5, 3},  {G, 6, 4},
    {G, 7, 4},  {G, 8, 4},  {G, 9, 4},  {G, 10, 3}, {G, 11, 3}, {G, 12, 2}, {G, 13, 2},
    {G, 16, 2}, {G, 18, 2}, {G, 19, 1}, {G, 23, 2}, {G, 24, 2}, {G, 20, 3}, {G, 21, 3},
    {G, 22, 1},
};
constexpr size_t kOpCount = sizeof(kOps) / sizeof(kOps[0]);
static_assert(kOpCount == 54, "the wrapper has 54 operations");

const MoaID* const kTargets[] = {&IID_HostForwardA, &IID_HostForwardB, &IID_HostForwardC,
                                 &IID_HostForwardD, &IID_HostForwardE, &IID_HostForwardF,
                                 &IID_HostForwardG};

typedef uintptr_t Word;
template <size_t>
using WordAt = Word;

template <class... Args>
MoaError CallPosition(IMoaUnknown* source, const ForwardOp& op, Args... args) {
  IMoaUnknown* service = nullptr;
  source->QueryInterface(kTargets[op.target], reinterpret_cast<void**>(&service));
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
  } else if constexpr (kOps[K].target == F) {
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
