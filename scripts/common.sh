# Shared by the README's commands: installs and builds what is missing, then
# configures and builds the project into build/.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${XTRAS_BUILD_DIR:-$ROOT/build}
export XTRAS_WINEPREFIX=$BUILD/wineprefix
. "$ROOT/scripts/wine-env.sh"

prepare_and_build() {
  if [ "$(id -u)" = 0 ]; then "$ROOT/scripts/setup.sh"; fi
  "$ROOT/deps/build-all.sh"
  . "$ROOT/deps/versions.sh"
  # Configured again when the dependency prefixes have moved (a new recipe
  # revision), so that an existing build links the rebuilt libraries.
  if [ ! -f "$BUILD/build.ninja" ] ||
     ! grep -qxF "OPENCV_PREFIX:PATH=$OPENCV_PREFIX" "$BUILD/CMakeCache.txt" ||
     ! grep -qxF "LIBICONV_PREFIX:PATH=$LIBICONV_PREFIX" "$BUILD/CMakeCache.txt"; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" \
      -DOPENCV_PREFIX="$OPENCV_PREFIX" -DLIBICONV_PREFIX="$LIBICONV_PREFIX" >/dev/null
  fi
  cmake --build "$BUILD" -j "$(nproc)"
  # A Wine prefix of the build's own, made once before anything runs in it.
  if [ ! -f "$XTRAS_WINEPREFIX/system.reg" ]; then
    echo "wine: creating prefix $XTRAS_WINEPREFIX"
    WINEPREFIX=$XTRAS_WINEPREFIX wineboot -i </dev/null >/dev/null 2>&1 || true
    WINEPREFIX=$XTRAS_WINEPREFIX wineserver -w || true
  fi
}
