/*
 * Copies, compares and frees media types, whose format block lives in task memory and whose pUnk
 * is a counted reference. CMediaType's copying goes through Set, which frees the old contents and
 * then calls CopyMediaType; its destructor frees what is left. This works only while pbFormat is
 * null or a task-memory block of its own, and pUnk is null or a reference that the type holds.
 */
#include "media_type.h"

#include <uuids.h>

#include <cstring>

namespace dshow {

void FreeMediaType(AM_MEDIA_TYPE& type) {
  if (type.cbFormat != 0 || type.pbFormat) CoTaskMemFree(type.pbFormat);
  type.cbFormat = 0;
  type.pbFormat = nullptr;
  if (type.pUnk) {
    type.pUnk->Release();
    type.pUnk = nullptr;
  }
}

void DeleteMediaType(AM_MEDIA_TYPE* type) {
  if (!type) return;
  FreeMediaType(*type);
  CoTaskMemFree(type);
}

// The plain structure copy leaves `target` with the source's pointers, so the steps after it give
// it a block of its own and a reference of its own to pUnk.
HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source) {
  *target = *source;
  if (source->cbFormat != 0 && source->pbFormat) {
    target->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(source->cbFormat));
    if (!target->pbFormat) {
      target->cbFormat = 0;
      // No reference has been taken yet, so a later FreeMediaType must not find this pointer and
      // release it.
      target->pUnk = nullptr;
      return E_OUTOFMEMORY;
    }
    memcpy(target->pbFormat, source->pbFormat, source->cbFormat);
  } else {
    target->cbFormat = 0;
    target->pbFormat = nullptr;
  }
  if (target->pUnk) target->pUnk->AddRef();
  return S_OK;
}

AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* source) {
  auto* copy = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
  if (!copy) return nullptr;
  if (FAILED(CopyMediaType(copy, source))) {
    CoTaskMemFree(copy);
    return nullptr;
  }
  return copy;
}

CMediaType::CMediaType() { InitMediaType(); }

CMediaType::CMediaType(const GUID* majorType) {
  InitMediaType();
  majortype = *majorType;
}

CMediaType::CMediaType(const AM_MEDIA_TYPE& type) {
  // Set frees the old contents, so both pointers must be null before it runs.
  InitMediaType();
  Set(type);
}

CMediaType::CMediaType(const CMediaType& type) : AM_MEDIA_TYPE() {
  InitMediaType();
  Set(type);
}

CMediaType::~CMediaType() { FreeMediaType(*this); }

CMediaType& CMediaType::operator=(const AM_MEDIA_TYPE& type) {
  Set(type);
  return *this;
}

CMediaType& CMediaType::operator=(const CMediaType& type) {
  Set(type);
  return *this;
}

HRESULT CMediaType::Set(const AM_MEDIA_TYPE& type) {
  // Without this test, a self-assignment would free the very block it is about to copy.
  if (&type == this) return S_OK;
  FreeMediaType(*this);
  HRESULT hr = CopyMediaType(this, &type);
  // A failed CopyMediaType leaves both pointers null, so clearing the structure leaks nothing.
  if (FAILED(hr)) InitMediaType();
  return hr;
}

// Sample size and the compression flag take no part: types that differ only there are equal.
bool CMediaType::operator==(const CMediaType& other) const {
  return majortype == other.majortype && subtype == other.subtype &&
         formattype == other.formattype && cbFormat == other.cbFormat &&
         (cbFormat == 0 || memcmp(pbFormat, other.pbFormat, cbFormat) == 0);
}

bool CMediaType::IsValid() const { return majortype != GUID_NULL; }

// `format` must not point into this type's own block, which AllocFormatBuffer zeroes or frees
// before the copy.
bool CMediaType::SetFormat(const BYTE* format, ULONG length) {
  if (length != 0 && !AllocFormatBuffer(length)) return false;
  if (length == 0) ResetFormatBuffer();
  else memcpy(pbFormat, format, length);
  return true;
}

BYTE* CMediaType::AllocFormatBuffer(ULONG length) {
  if (cbFormat == length && pbFormat) {
    memset(pbFormat, 0, length);
    return pbFormat;
  }
  auto* block = static_cast<BYTE*>(CoTaskMemAlloc(length));
  // The old block is still in place here, so a failure leaves the type unchanged.
  if (!block) return nullptr;
  memset(block, 0, length);
  CoTaskMemFree(pbFormat);
  pbFormat = block;
  cbFormat = length;
  return block;
}

void CMediaType::ResetFormatBuffer() {
  CoTaskMemFree(pbFormat);
  pbFormat = nullptr;
  cbFormat = 0;
}

void CMediaType::SetSampleSize(ULONG size) {
  bFixedSizeSamples = size != 0;
  lSampleSize = size;
}

bool CMediaType::IsPartiallySpecified() const {
  return majortype == GUID_NULL || subtype == GUID_NULL || formattype == GUID_NULL;
}

bool CMediaType::MatchesPartial(const CMediaType* partial) const {
  if (partial->majortype != GUID_NULL && majortype != partial->majortype) return false;
  if (partial->subtype != GUID_NULL && subtype != partial->subtype) return false;
  // A GUID_NULL format type in `partial` also leaves the format blocks uncompared.
  if (partial->formattype != GUID_NULL) {
    if (formattype != partial->formattype || cbFormat != partial->cbFormat) return false;
    if (cbFormat != 0 && memcmp(pbFormat, partial->pbFormat, cbFormat) != 0) return false;
  }
  return true;
}

// Overwrites the pointers without freeing them, so call it only when they are null or already
// released.
void CMediaType::InitMediaType() {
  memset(static_cast<AM_MEDIA_TYPE*>(this), 0, sizeof(AM_MEDIA_TYPE));
  bFixedSizeSamples = TRUE;
  lSampleSize = 1;
}

}  // namespace dshow
