#!/usr/bin/env bash
# with_file_limit.sh PREFIX RUNNER PROGRAM ARGUMENTS...
# Runs a program through the Wine runner in the Wine prefix PREFIX with a limit on the size
# of every file it writes, as a full disk would stop it: a write past the
# limit is cut short and the next one fails (the signal that would end the
# process is ignored). The program learns the limit from
# FILE_SIZE_LIMIT_BYTES. Wine's own files stay far below it; the prefix must
# already exist, since making it writes larger files.
set -u
limit_kib=16384
export WINEPREFIX=$1
shift
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "with_file_limit: no Wine prefix at $WINEPREFIX" >&2
  exit 1
fi
export FILE_SIZE_LIMIT_BYTES=$((limit_kib * 1024))
# One Wine server serves every program of a prefix, and it is the server
# that lengthens files (SetEndOfFile): started by this program, it would carry
# the limit on to the files of every test running beside it. So the prefix's
# server is started here before the limit, unless one is running already
# (which then serves this program too), and stays for a while after.
wineserver -p30 </dev/null >/dev/null 2>&1 || true
ulimit -f "$limit_kib"
trap '' XFSZ
exec "$@"
