// Text for xtrahost's messages: the player graph's, so that both say alike.
#pragma once

#include "graph_text.h"

namespace xtrahost {

using player_graph::Hex;
using player_graph::Utf8;

}  // namespace xtrahost
