#!/usr/bin/env bash
# Builds every third-party dependency that is not in the cache yet.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/build-libiconv.sh"
"$here/build-opencv.sh"
