#include "bare_in_place_filter.h"

namespace bench {

namespace {
// {5E2B7C41-9A0D-4F36-B1C8-3D7E6A5F4B21}: a class ID for the benchmark only.
const CLSID kBareInPlaceFilterClsid = {
    0x5e2b7c41, 0x9a0d, 0x4f36, {0xb1, 0xc8, 0x3d, 0x7e, 0x6a, 0x5f, 0x4b, 0x21}};
}  // namespace

BareInPlaceFilter::BareInPlaceFilter()
    : dshow::CTransInPlaceFilter(nullptr, nullptr, kBareInPlaceFilterClsid, true) {}

}  // namespace bench
