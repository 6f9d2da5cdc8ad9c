#!/usr/bin/env bash
# The README's test command: sets everything up, builds, and runs all tests
# through CTest under Wine.
. "$(dirname "$0")/common.sh"
prepare_and_build
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" "$@"
