/*
 * Converts a class ID to its braced, hyphenated hexadecimal text and back. Writing gives
 * upper-case digits; reading takes either case but checks the length, braces and hyphens before it
 * converts a digit. The caller's ID is assigned only after every field has been read, so a failed
 * parse leaves it unchanged.
 */
#include "class_id_text.h"

#include <cstdio>
#include <cstring>

namespace class_id_text {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of `digits` hexadecimal digits at `text`; false if one is none.
bool ReadHex(const char* text, int digits, unsigned long* value) {
  *value = 0;
  // Most significant digit first: "1F" gives 1, then 1 * 16 + 15 = 31.
  for (int i = 0; i < digits; ++i) {
    int digit = HexDigit(text[i]);
    if (digit < 0) return false;
    *value = (*value << 4) | static_cast<unsigned long>(digit);
  }
  return true;
}

}  // namespace

void Format(const MoaID& id, char (&text)[kTextBytes]) {
  snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
           static_cast<unsigned long>(id.Data1), id.Data2, id.Data3, id.Data4[0], id.Data4[1],
           id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
}

bool Parse(const char* text, MoaID* id) {
  if (!text || strlen(text) != kTextBytes - 1) return false;
  if (text[0] != '{' || text[37] != '}') return false;
  // Offsets count the opening brace as 0: eight digits fill 1 to 8, so the first hyphen is at 9
  // and the next group starts at 10.
  const int dashAt[4] = {9, 14, 19, 24};
  for (int at : dashAt)
    if (text[at] != '-') return false;
  MoaID parsed;
  unsigned long value;
  if (!ReadHex(text + 1, 8, &value)) return false;
  parsed.Data1 = value;
  if (!ReadHex(text + 10, 4, &value)) return false;
  parsed.Data2 = static_cast<unsigned short>(value);
  if (!ReadHex(text + 15, 4, &value)) return false;
  parsed.Data3 = static_cast<unsigned short>(value);
  // The last eight bytes: two before the fourth hyphen, six after it.
  const int byteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text + byteAt[i], 2, &value)) return false;
    parsed.Data4[i] = static_cast<unsigned char>(value);
  }
  *id = parsed;
  return true;
}

}  // namespace class_id_text
