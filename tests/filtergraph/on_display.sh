#!/usr/bin/env bash
# Runs a test program of the build under Wine on the player tests' virtual
# display (display_fixture.sh), in their Wine prefix, with the folder of
# their clips in FILTERGRAPH_CLIPS. All three are found from the program's
# place in the build: BUILD/bin/PROGRAM.
#   on_display.sh PROGRAM [ARGUMENTS]
# Listing the tests, as CTest does before any of them runs, needs neither
# display nor clips.
set -euo pipefail
wine_run=$(cd "$(dirname "$0")/../../scripts" && pwd)/wine-run.sh
for argument in "$@"; do
  [ "$argument" = --gtest_list_tests ] && exec "$wine_run" "$@"
done
build=$(cd "$(dirname "$1")/.." && pwd)
fixture=$build/tests/filtergraph/world
[ -s "$fixture/display" ] || { echo "no display: display_fixture.sh start did not run" >&2; exit 1; }
export DISPLAY=":$(cat "$fixture/display")"
export FILTERGRAPH_CLIPS="Z:$(realpath "$fixture/clips" | tr / '\\')"
export WINEPREFIX=$build/wineprefix-display
exec "$wine_run" "$@"
