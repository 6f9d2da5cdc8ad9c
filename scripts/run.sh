#!/usr/bin/env bash
# The README's main job: sets everything up, builds the Xtras, and shows them
# at work.
. "$(dirname "$0")/common.sh"
prepare_and_build
for x in "$BUILD"/xtras/*.x32; do
  "$ROOT/scripts/wine-run.sh" "$BUILD/bin/classtable.exe" "Z:$x"
done
