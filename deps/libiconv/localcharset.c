/* The locale charset on Windows is the ANSI code page. libiconv names code
   pages "CP<n>"; it has no alias for 65001, which is UTF-8. */
#include <stdio.h>
#include <windows.h>
#include "localcharset.h"

const char *locale_charset(void) {
  static char name[16];
  UINT cp = GetACP();
  if (cp == CP_UTF8) return "UTF-8";
  snprintf(name, sizeof name, "CP%u", cp);
  return name;
}
