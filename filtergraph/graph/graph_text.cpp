/*
 * Formats a status as eight hexadecimal digits: E_FAIL gives 0x80004005.
 */
#include "graph_text.h"

#include <windows.h>

#include <cstdio>

namespace player_graph {

std::string Hex(long code) {
  char text[16];
  snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(code));
  return text;
}

}  // namespace player_graph
