// Text for the messages of the player's graph: file names as UTF-8 and
// statuses in hexadecimal, as xtrahost and the FilterGraph Xtra show them.
#pragma once

#include <string>

#include "utf8.h"

namespace player_graph {

using wide_text::Utf8;
// A status or HRESULT as 0x%08X.
std::string Hex(long code);

}  // namespace player_graph
