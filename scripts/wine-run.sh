#!/usr/bin/env bash
# Runs one Windows program under Wine for CTest and the build: a prefix of the
# build's own, no stdin, output through files so that Wine's helper processes
# (wineserver, services.exe, ...) never hold CTest's or Ninja's pipes open.
# Prints the program's output with CR stripped and passes its exit code on.
set -u
: "${WINEPREFIX:=${XTRAS_WINEPREFIX:-$(cd "$(dirname "$0")/.." && pwd)/build/wineprefix}}"
export WINEPREFIX
. "$(dirname "$0")/wine-env.sh"
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
# Wine's own loader now and then dies of SIGSEGV (exit 139) as a process
# ends, after the program has finished its work; a crash of the Windows
# program itself ends with a Windows status instead. Only that case runs again.
for attempt in 1 2 3; do
  wine "$@" </dev/null >"$out" 2>"$err"
  rc=$?
  [ $rc -eq 139 ] || break
  echo "wine-run: wine itself crashed (attempt $attempt); running the program again" >&2
done
tr -d '\r' <"$out"
tr -d '\r' <"$err" >&2
exit $rc
