#!/usr/bin/env bash
# check-dll.sh [--functions-from LIST] DLL EXPORT... -- IMPORT...: the DLL
# exports exactly the named entry points and imports only the named system
# DLLs (case-insensitive). With a LIST ("dll function" lines), every function
# it imports must be listed there too: the list of the oldest Windows the
# DLL is meant to load on.
set -euo pipefail
list=""
if [ "${1:-}" = "--functions-from" ]; then list=$2; shift 2; fi
dll=$1; shift
exports=(); imports=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do exports+=("$1"); shift; done
[ $# -gt 0 ] && shift
imports=("$@")

dump=$(i686-w64-mingw32-objdump -p "$dll")
have_exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | grep -E '^[[:space:]]*\[ *[0-9]+\]' | awk '{print $NF}' | sort)
want_exports=$(printf '%s\n' "${exports[@]}" | sort)
have_imports=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$dump" | sort -u)
allowed=$(printf '%s\n' "${imports[@]}" | tr 'A-Z' 'a-z' | sort -u)
# "dll function" for each imported function: the lines under a DLL's name
# that give a table address, a hint and a name.
have_functions=$(awk '/DLL Name:/ {dll = tolower($3); next}
                      /^$/ {dll = ""}
                      dll != "" && NF == 3 && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ {print dll, $3}' \
                     <<<"$dump" | sort -u)

status=0
if [ "$have_exports" != "$want_exports" ]; then
  echo "$dll exports:"; echo "$have_exports"; echo "expected:"; echo "$want_exports"; status=1
fi
extra=$(comm -23 <(echo "$have_imports") <(echo "$allowed"))
if [ -n "$extra" ]; then
  echo "$dll imports DLLs outside the system set: $extra"; status=1
fi
if [ -n "$list" ]; then
  known=$(grep -v '^#' "$list" | awk 'NF == 2 {print tolower($1), $2}' | sort -u)
  unknown=$(comm -23 <(echo "$have_functions") <(echo "$known"))
  if [ -n "$unknown" ]; then
    echo "$dll imports functions missing from $(basename "$list"):"
    echo "$unknown"
    echo "(add one only once its documented minimum Windows version is within the list's)"
    status=1
  fi
fi
[ $status = 0 ] && echo "$dll: exports and imports as expected"
exit $status
