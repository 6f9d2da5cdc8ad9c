# Pinned third-party sources: version, where they come from, and their SHA-256.
OPENCV_VERSION=4.6.0
OPENCV_DEB=4.6.0+dfsg-12
OPENCV_TARBALL=opencv_4.6.0+dfsg.orig.tar.xz
OPENCV_SHA256=40a59ba7e5c18a43652de0a08733c9843a39bba619b1f3e26a5fac4a6f041423

# GNU libiconv 1.15 as shipped in the npm package iconv (deps/libiconv/lib).
ICONV_NPM=iconv@3.0.1
ICONV_TARBALL=iconv-3.0.1.tgz
ICONV_SHA256=19d0c9109234dcf12796915a4a9c9496b8ecf3e0d08e4722f99b56e3d0a3dffb
LIBICONV_VERSION=1.15

# Bump when a recipe changes, so that cached builds are redone.
DEPS_RECIPE=3

DEPS_CACHE=${XTRAS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/xtras-deps}
OPENCV_PREFIX=$DEPS_CACHE/opencv-$OPENCV_DEB-i686-r$DEPS_RECIPE
LIBICONV_PREFIX=$DEPS_CACHE/libiconv-$LIBICONV_VERSION-i686-r$DEPS_RECIPE
