#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine: the i686 mingw-w64
# cross compiler, Wine (32-bit), CMake/Ninja, GoogleTest sources, clang and
# lld (the SDK example's build in the MSVC ABI), and the deb-src entry for
# OpenCV's source package; for real video, the 32-bit GStreamer plug-ins
# through which Wine's DirectShow parses and decodes files, and ffmpeg, with
# which the tests and the demo make and check clips on the Linux side; Xvfb
# and xwd for the player's stage window. Does
# nothing that is already done.
set -euo pipefail

need_pkgs=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

for p in g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-i686-dev libz-mingw-w64-dev \
         cmake ninja-build googletest xz-utils curl ca-certificates dpkg-dev clang lld; do
  have "$p" || need_pkgs+=("$p")
done
# npm may come from another Node.js distribution; Debian's conflicts with it.
command -v npm >/dev/null || need_pkgs+=(npm)
have wine32:i386 || need_pkgs+=(wine32:i386)
have wine || need_pkgs+=(wine)
for p in gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav; do
  have "$p:i386" || need_pkgs+=("$p:i386")
done
have ffmpeg || need_pkgs+=(ffmpeg)
# Python writes UTF-16 text files for the File tests, as Linux programs do.
have python3 || need_pkgs+=(python3)
# A virtual display for the player's window when there is none, and xwd to
# photograph it (ffmpeg turns the XWD file into a PNG).
for p in xvfb x11-apps; do
  have "$p" || need_pkgs+=("$p")
done

sources=/etc/apt/sources.list.d/xtras-src.sources
need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  need_update=1
fi
if [ ! -f "$sources" ]; then
  cat > "$sources" <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi
# The source index is needed to look up OpenCV's tarball.
[ -n "$(ls /var/lib/apt/lists/*_source_Sources* 2>/dev/null)" ] || need_update=1

if [ ${#need_pkgs[@]} -gt 0 ] || [ $need_update = 1 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  if [ ${#need_pkgs[@]} -gt 0 ]; then
    echo "setup: installing ${need_pkgs[*]}"
    apt-get install -y -qq --no-install-recommends "${need_pkgs[@]}" >/dev/null
  fi
fi
