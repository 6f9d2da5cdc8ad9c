#!/usr/bin/env bash
# Runs one Windows program under Wine for CTest and the build: a prefix of the
# build's own, no stdin, output through files so that Wine's helper processes
# (wineserver, services.exe, ...) never hold CTest's or Ninja's pipes open.
# Prints the program's output with CR stripped and passes its exit code on.
set -u
: "${WINEPREFIX:=${XTRAS_WINEPREFIX:-$(cd "$(dirname "$0")/.." && pwd)/build/wineprefix}}"
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win32
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
wine "$@" </dev/null >"$out" 2>"$err"
rc=$?
tr -d '\r' <"$out"
tr -d '\r' <"$err" >&2
exit $rc
