#!/usr/bin/env bash
# UTF-16 text files as Linux programs write them, for the wide reader's tests:
# iconv without and with a byte-order mark, big-endian, and Python's writer.
# Each file holds the same two Malayalam lines with CR LF line ends.
set -euo pipefail
out=$1
mkdir -p "$out"
text=$'\xe0\xb4\x95\xe0\xb4\x8a\xe0\xb4\xa3\xe0\xb5\x8d\r\n\xe0\xb4\xb0\xe0\xb4\xa3\xe0\xb5\x8d\xe0\xb4\x9f\xe0\xb5\x8d\r\n'
printf '%s' "$text" | iconv -f UTF-8 -t UTF-16LE > "$out/iconv-utf16le.txt"
printf '%s' "$text" | iconv -f UTF-8 -t UTF-16 > "$out/iconv-utf16.txt"
printf '\xef\xbb\xbf%s' "$text" | iconv -f UTF-8 -t UTF-16BE > "$out/iconv-utf16be-marked.txt"
python3 - "$out/python-utf16.txt" <<'PY'
import sys
text = "\u0d15\u0d0a\u0d23\u0d4d\n\u0d30\u0d23\u0d4d\u0d1f\u0d4d\n"
with open(sys.argv[1], "w", encoding="utf-16", newline="\r\n") as f:
    f.write(text)
PY
