// One conversion of a text from a source to a target encoding, with the
// converted output that it owns. Encodings are named as GNU libiconv names
// them; "char" is the narrow system character set, "wchar_t" the wide one.
// They are read as Windows reads them (encoding_reading.h): the Shift_JIS
// names as code page 932, and a single byte 0x5C or 0x2F as the separator in
// every encoding.
#pragma once

#include <cstddef>
#include <memory>

#include "encoding_reading.h"

namespace xtra {

class Converter {
 public:
  Converter() = default;
  Converter(const char* source, const char* target);
  ~Converter() { Free(); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  void SetSource(const char* name);
  void SetTarget(const char* name);
  // Closes any open conversion and opens one from source to target.
  void Open();
  // Whether the library can convert from source to target; opens the
  // conversion if none is open.
  bool CanConvert();
  // Converts n input bytes; the caller counts the input's terminating NUL in
  // n. Returns the library's result. The output is always a terminated text:
  // a conversion that stops early still ends with a NUL after what it made.
  size_t Convert(size_t n, const void* input);
  // The converted text, or the empty text.
  const char* Output() const { return output_; }
  // Bytes that the last conversion wrote, terminator included if it got there.
  size_t OutputBytes() const { return outputBytes_; }
  void Free();

  static const size_t kNameBytes = 256;
  // Empty as a narrow and as a wide text.
  alignas(4) static const char kEmptyText[4];

 private:
  bool HandleIsOpen() const;
  void CloseConversion();
  void FreeOutput();

  void* handle_ = nullptr;  // 0 while none is open
  // In place of the handle for encodings whose separator bytes are remapped.
  std::unique_ptr<SeparatorKeepingConversion> separatorKeeping_;
  char target_[kNameBytes] = "";
  char source_[kNameBytes] = "";
  char* output_ = const_cast<char*>(kEmptyText);
  size_t outputBytes_ = 0;
  // A buffer kept between conversions of one record, so that a record that
  // converts many texts allocates once.
  char* buffer_ = nullptr;
  size_t bufferBytes_ = 0;
};

}  // namespace xtra
