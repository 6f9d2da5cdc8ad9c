#!/usr/bin/env bash
# Builds OpenCV's core and imgproc as static i686-w64-mingw32 libraries from
# Debian's source tarball, into the dependency cache.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/versions.sh"; . "$here/fetch.sh"

[ -f "$OPENCV_PREFIX/.done" ] && exit 0

# The tarball's address comes from the deb-src index, checked by our own pin.
url=$(apt-get source --print-uris "opencv=$OPENCV_DEB" 2>/dev/null \
      | grep -o "'[^']*/$(echo "$OPENCV_TARBALL" | sed 's/+/%2b/')'" | tr -d "'")
[ -n "$url" ] || { echo "deps: no source entry for opencv $OPENCV_DEB (deb-src missing?)" >&2; exit 1; }
fetch_checked "$url" "$OPENCV_TARBALL" "$OPENCV_SHA256"

work=$(mktemp -d "$DEPS_CACHE/opencv-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "deps: building OpenCV $OPENCV_VERSION (core, imgproc)"
tar -xJf "$DEPS_CACHE/downloads/$OPENCV_TARBALL" -C "$work"
src=$(echo "$work"/opencv-*)
off=()
for w in JPEG PNG TIFF WEBP OPENJPEG JASPER OPENEXR PROTOBUF QUIRC ADE FFMPEG \
         OPENCL ITT IPP PTHREADS_PF DIRECTX LAPACK EIGEN GSTREAMER DSHOW MSMF \
         WIN32UI IMGCODEC_HDR IMGCODEC_SUNRASTER IMGCODEC_PXM IMGCODEC_PFM; do
  off+=("-DWITH_$w=OFF")
done
# SSE2 stays the baseline, so older processors still run the code; SSE4.1, SSE4.2
# and AVX variants are chosen at run time where the processor has them. AVX2
# does not build for 32-bit targets in 4.6 (_mm256_extract_epi64 is 64-bit
# only). GCC realigns the stack in functions that keep SSE values on it, so
# hosts that call with a 4-byte-aligned stack stay safe.
# No parallel plug-ins: OpenCV would look for them as DLLs on the host's
# search path at its first parallel loop. Each Xtra sets a back end of its
# own (opencv_threadpool/).
cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$OPENCV_PREFIX" \
  -DBUILD_LIST=core,imgproc -DBUILD_SHARED_LIBS=OFF \
  -DCPU_BASELINE=SSE2 -DCPU_DISPATCH="SSE4_1;SSE4_2;AVX" -DBUILD_ZLIB=OFF \
  -DZLIB_LIBRARY=/usr/i686-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/i686-w64-mingw32/include \
  -DPARALLEL_ENABLE_PLUGINS=OFF \
  -DBUILD_TESTS=OFF -DBUILD_PERF_TESTS=OFF -DBUILD_opencv_apps=OFF -DBUILD_DOCS=OFF \
  -DBUILD_JAVA=OFF -DBUILD_opencv_python2=OFF -DBUILD_opencv_python3=OFF \
  -DOPENCV_GENERATE_PKGCONFIG=OFF "${off[@]}" > "$work/configure.log" 2>&1 \
  || { tail -40 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" -j "$(nproc)" > "$work/build.log" 2>&1 || { tail -40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" > /dev/null
rm -rf "$OPENCV_PREFIX/share" "$OPENCV_PREFIX/etc"
touch "$OPENCV_PREFIX/.done"
