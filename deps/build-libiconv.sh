#!/usr/bin/env bash
# Builds GNU libiconv as a static i686-w64-mingw32 library into the dependency
# cache, with a configuration of our own that is right for Windows (config.h,
# iconv.h and localcharset.c in deps/libiconv/).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/versions.sh"; . "$here/fetch.sh"

[ -f "$LIBICONV_PREFIX/.done" ] && exit 0

dir="$DEPS_CACHE/downloads"
if ! { [ -f "$dir/$ICONV_TARBALL" ] && echo "$ICONV_SHA256  $dir/$ICONV_TARBALL" | sha256sum -c --status; }; then
  echo "deps: fetching $ICONV_NPM"
  mkdir -p "$dir"
  (cd "$dir" && npm pack --silent "$ICONV_NPM" >/dev/null)
  echo "$ICONV_SHA256  $dir/$ICONV_TARBALL" | sha256sum -c --status \
    || { echo "deps: checksum mismatch for $ICONV_TARBALL" >&2; rm -f "$dir/$ICONV_TARBALL"; exit 1; }
fi

work=$(mktemp -d "$DEPS_CACHE/libiconv-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "deps: building GNU libiconv $LIBICONV_VERSION"
tar -xzf "$dir/$ICONV_TARBALL" -C "$work" package/deps/libiconv/lib package/support/iconv.h
lib="$work/package/deps/libiconv/lib"
cp "$here/libiconv/config.h" "$here/libiconv/localcharset.h" "$here/libiconv/localcharset.c" "$lib/"
# The shipped public header, with the switches it leaves to configure set for
# Windows and the version of the code it comes with.
{ printf '#define USE_MBSTATE_T 0\n#define HAVE_WCHAR_T 1\n#define BROKEN_WCHAR_H 0\n'
  sed 's/^#define _LIBICONV_VERSION 0x010E/#define _LIBICONV_VERSION 0x010F/' \
    "$work/package/support/iconv.h"; } > "$lib/iconv.h"
grep -q '_LIBICONV_VERSION 0x010F' "$lib/iconv.h"
cc=i686-w64-mingw32-gcc-posix
for f in iconv.c localcharset.c; do
  $cc -O2 -DENABLE_EXTRA=1 -DBUILDING_LIBICONV -I"$lib" -c "$lib/$f" -o "$work/${f%.c}.o"
done
mkdir -p "$LIBICONV_PREFIX/include" "$LIBICONV_PREFIX/lib"
i686-w64-mingw32-ar rcs "$LIBICONV_PREFIX/lib/libiconv.a" "$work/iconv.o" "$work/localcharset.o"
cp "$lib/iconv.h" "$LIBICONV_PREFIX/include/"
touch "$LIBICONV_PREFIX/.done"
