// Text for the messages of the player's graph: file names as UTF-8 and
// statuses in hexadecimal, as xtrahost and the FilterGraph Xtra show them.
#pragma once

#include <string>

namespace player_graph {

// Wide text (file names, arguments) as UTF-8.
std::string Utf8(const std::wstring& text);
// A status or HRESULT as 0x%08X.
std::string Hex(long code);

}  // namespace player_graph
