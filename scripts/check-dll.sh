#!/usr/bin/env bash
# check-dll.sh DLL EXPORT... -- IMPORT...: the DLL exports exactly the named
# entry points and imports only the named system DLLs (case-insensitive).
set -euo pipefail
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

status=0
if [ "$have_exports" != "$want_exports" ]; then
  echo "$dll exports:"; echo "$have_exports"; echo "expected:"; echo "$want_exports"; status=1
fi
extra=$(comm -23 <(echo "$have_imports") <(echo "$allowed"))
if [ -n "$extra" ]; then
  echo "$dll imports DLLs outside the system set: $extra"; status=1
fi
[ $status = 0 ] && echo "$dll: exports and imports as expected"
exit $status
