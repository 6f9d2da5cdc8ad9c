/*
 * Judges from memory protection alone whether an address may be an element, without executing
 * anything there. CouldBeElement gets the table pointer through FirstField, then checks the table
 * and the code its entries point to. Accessible is asked about each range before it is read, so an
 * unreadable address yields null or false. The answer describes memory only at the moment of the
 * query.
 */
#include "element_address.h"

#include <cstdint>
#include <initializer_list>

#include "fsc_element.h"

namespace fsc_filter {

namespace {

constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                            PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
constexpr DWORD kExecutable =
    PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

// Whether every byte of [at, at + bytes) lies in committed memory whose
// protection has one of `access`, without a guard.
bool Accessible(const void* at, std::size_t bytes, DWORD access) noexcept {
  const auto start = reinterpret_cast<std::uintptr_t>(at);
  if (start == 0 || start + bytes < start) return false;
  // VirtualQuery reports one run of pages with equal attributes, so a range that crosses into
  // another run takes a further pass.
  for (std::uintptr_t next = start; next < start + bytes;) {
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(reinterpret_cast<const void*>(next), &region, sizeof region) != sizeof region)
      return false;
    if (region.State != MEM_COMMIT || (region.Protect & access) == 0 ||
        (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0)
      return false;
    next = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
  }
  return true;
}

}  // namespace

const void* FirstField(LONG_PTR address) noexcept {
  const void* object = reinterpret_cast<const void*>(address);
  if (!Accessible(object, sizeof(void*), kReadable)) return nullptr;
  return *static_cast<const void* const*>(object);
}

bool CouldBeElement(LONG_PTR address) noexcept {
  const void* const* table = static_cast<const void* const*>(FirstField(address));
  // Teardown is entry 3, so 4 entries must be readable: 16 bytes with 4-byte pointers.
  constexpr int kEntries = static_cast<int>(fsc::ElementEntry::Teardown) + 1;
  if (table == nullptr || !Accessible(table, kEntries * sizeof(void*), kReadable)) return false;
  for (fsc::ElementEntry entry :
       {fsc::ElementEntry::Setup, fsc::ElementEntry::Process, fsc::ElementEntry::Teardown})
    if (!Accessible(table[static_cast<int>(entry)], 1, kExecutable)) return false;
  return true;
}

}  // namespace fsc_filter
