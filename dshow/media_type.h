// CMediaType: an AM_MEDIA_TYPE that owns its format block and its pUnk, with
// value semantics; and the task-memory helpers for bare AM_MEDIA_TYPEs.
// No locks: a type shared between threads is guarded by its owner (a pin's
// connection type by the pin lock).
#pragma once

#include <windows.h>
#include <strmif.h>

namespace dshow {

class CMediaType : public AM_MEDIA_TYPE {
 public:
  CMediaType();
  explicit CMediaType(const GUID* majorType);
  CMediaType(const AM_MEDIA_TYPE& type);  // deep copy; implicit on purpose
  CMediaType(const CMediaType& type);
  ~CMediaType();

  CMediaType& operator=(const AM_MEDIA_TYPE& type);
  CMediaType& operator=(const CMediaType& type);
  // Equal major type, subtype, format type and format block.
  bool operator==(const CMediaType& other) const;
  bool operator!=(const CMediaType& other) const { return !(*this == other); }

  // Replaces this type by a deep copy of `type`.
  HRESULT Set(const AM_MEDIA_TYPE& type);
  // A type is valid once it has a major type.
  bool IsValid() const;

  const GUID* Type() const { return &majortype; }
  void SetType(const GUID* type) { majortype = *type; }
  const GUID* Subtype() const { return &subtype; }
  void SetSubtype(const GUID* type) { subtype = *type; }
  const GUID* FormatType() const { return &formattype; }
  void SetFormatType(const GUID* type) { formattype = *type; }
  BYTE* Format() const { return pbFormat; }
  ULONG FormatLength() const { return cbFormat; }
  bool SetFormat(const BYTE* format, ULONG length);
  // A zeroed format block of `length` bytes; null when out of memory.
  BYTE* AllocFormatBuffer(ULONG length);
  void ResetFormatBuffer();
  void SetSampleSize(ULONG size);
  void SetTemporalCompression(BOOL compressed) { bTemporalCompression = compressed; }

  // Whether a major type, subtype or format type is GUID_NULL.
  bool IsPartiallySpecified() const;
  // Whether this type fits `partial`, whose GUID_NULL fields match anything.
  bool MatchesPartial(const CMediaType* partial) const;

  // Back to the empty type.
  void InitMediaType();
};

// Releases the format block and pUnk of `type`, leaving the structure itself.
void FreeMediaType(AM_MEDIA_TYPE& type);
// Frees a type made by CreateMediaType.
void DeleteMediaType(AM_MEDIA_TYPE* type);
// A task-memory deep copy of `source`; null when out of memory.
AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* source);
// Deep-copies `source` into the uninitialised `target`.
HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source);

}  // namespace dshow
