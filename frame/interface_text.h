// The interface description texts that the member Interface hands out are
// blocks of lines in the narrow system character set: a block starts with the
// mark A1 E1 and its name, every line ends with a carriage return.
#pragma once

#define XTRA_INTERFACE_BLOCK(name) "\xA1\xE1" name "\r"

// The lines of the common members that every module's "common" block has.
// Their spellings ("Directorcode", "Pointer") are published as they stand and
// stay so, even where a module's member is spelled otherwise.
#define XTRA_COMMON_BLOCK                \
  XTRA_INTERFACE_BLOCK("common")         \
  "-Interface:STRING\r"                  \
  "+Directorcode:STRING\r"               \
  "-Pointer:LONG_PTR\r"                  \
  "-PPointer:LONG_PTR\r"
