/*
 * Rejects by elimination, major type first, then the subtype that the alignment demands: RGB24
 * with alignment 4 fails at the third test.
 */
#include "pixel_format_check.h"

#include <uuids.h>
#include <vfwmsgs.h>

namespace fsc_filter {

HRESULT CheckPixelFormat(const AM_MEDIA_TYPE& type, LONG alignment) {
  if (type.majortype != MEDIATYPE_Video) return VFW_E_TYPE_NOT_ACCEPTED;
  if (alignment == 3 && type.subtype != MEDIASUBTYPE_RGB24) return VFW_E_TYPE_NOT_ACCEPTED;
  if (alignment == 4 && type.subtype != MEDIASUBTYPE_RGB32) return VFW_E_TYPE_NOT_ACCEPTED;
  return S_OK;
}

}  // namespace fsc_filter
