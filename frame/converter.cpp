/*
 * Runs a text through libiconv directly, or through SeparatorKeepingConversion when either
 * encoding reads a separator byte as another character. Setting a name only copies it; Open
 * resolves both names and picks the route, and Convert opens by itself when nothing is open. A
 * name set while a conversion is open therefore counts from the next Open, or after Free.
 */
#include "converter.h"

#include <iconv.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace xtra {

alignas(4) const char Converter::kEmptyText[4] = {0, 0, 0, 0};

namespace {
// Room after the output for a terminator of any encoding (UTF-32's is 4 bytes).
const size_t kTerminatorRoom = 4;
const iconv_t kInvalidHandle = reinterpret_cast<iconv_t>(-1);

void CopyName(char* field, const char* name) {
  field[0] = '\0';
  // At most 255 characters are copied and strncat adds the NUL, so a longer name is cut; null
  // gives the empty name.
  if (name) strncat(field, name, Converter::kNameBytes - 1);
}
}  // namespace

Converter::Converter(const char* source, const char* target) {
  SetSource(source);
  SetTarget(target);
}

void Converter::SetSource(const char* name) { CopyName(source_, name); }
void Converter::SetTarget(const char* name) { CopyName(target_, name); }

// A failed open counts as open, since kInvalidHandle is not null: CanConvert then answers false
// without asking the library again.
bool Converter::HandleIsOpen() const { return handle_ != nullptr || separatorKeeping_; }

void Converter::Open() {
  CloseConversion();
  const char* source = LibraryName(source_);
  const char* target = LibraryName(target_);
  const SeparatorBytes sourceBytes = SeparatorBytesOf(source);
  const SeparatorBytes targetBytes = SeparatorBytesOf(target);
  if (!sourceBytes.remapped && !targetBytes.remapped) {
    handle_ = libiconv_open(target, source);
    return;
  }
  separatorKeeping_.reset(new (std::nothrow) SeparatorKeepingConversion);
  if (!separatorKeeping_ ||
      !separatorKeeping_->Open(source, sourceBytes, target, targetBytes)) {
    separatorKeeping_.reset();
    handle_ = kInvalidHandle;
  }
}

void Converter::CloseConversion() {
  if (handle_ && handle_ != kInvalidHandle) libiconv_close(handle_);
  handle_ = nullptr;
  separatorKeeping_.reset();
}

bool Converter::CanConvert() {
  if (!HandleIsOpen()) Open();
  return separatorKeeping_ || handle_ != kInvalidHandle;
}

void Converter::FreeOutput() {
  output_ = const_cast<char*>(kEmptyText);
  outputBytes_ = 0;
}

size_t Converter::Convert(size_t n, const void* input) {
  FreeOutput();
  if (n == 0) return 0;
  // An encoding that the library cannot open converts nothing.
  if (!CanConvert()) return static_cast<size_t>(-1);
  // Keeps 4 * n + 4 from wrapping round; for n = 3 the room is 12 bytes and the buffer 16.
  if (n > (SIZE_MAX - kTerminatorRoom) / 4) return static_cast<size_t>(-1);
  const size_t room = 4 * n;
  if (bufferBytes_ < room + kTerminatorRoom) {
    // FreeOutput has already turned output_ away from this buffer, so a failed malloc leaves the
    // empty text and no dangling pointer.
    free(buffer_);
    bufferBytes_ = 0;
    buffer_ = static_cast<char*>(malloc(room + kTerminatorRoom));
    if (!buffer_) return static_cast<size_t>(-1);
    bufferBytes_ = room + kTerminatorRoom;
  }
  char* out = buffer_;

  const char* in = static_cast<const char*>(input);
  size_t result = 0;
  if (separatorKeeping_) {
    result = separatorKeeping_->Convert(in, n, out, room, outputBytes_);
  } else {
    size_t inLeft = n;
    char* outPos = out;
    size_t outLeft = room;
    result = libiconv(handle_, &in, &inLeft, &outPos, &outLeft);
    outputBytes_ = room - outLeft;
  }
  // Fits even when the output fills the room, because the room leaves these four bytes out.
  memset(out + outputBytes_, 0, kTerminatorRoom);
  output_ = out;
  return result;
}

void Converter::Free() {
  FreeOutput();
  free(buffer_);
  buffer_ = nullptr;
  bufferBytes_ = 0;
  CloseConversion();
}

}  // namespace xtra
