#!/usr/bin/env bash
# Runs one test program under Wine with links of the Unix side made fresh for
# it (Wine shows links to folders as reparse points and cannot make links
# itself): a folder "outside" whose content must survive, and for each use a
# test has, a tree "tree" (a.txt, sub\b.txt) holding a link "sub\link" to
# it, or a lone link "link". The folder reaches the program in
# FILESYSTEM_UNIX_LINKS.
set -u
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/filesystem-links.XXXXXX")
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/outside/inner"
printf keep >"$dir/outside/keep.txt"
printf deep >"$dir/outside/inner/deep.txt"
tree() {  # use, link target
  mkdir -p "$dir/$1/tree/sub"
  printf a >"$dir/$1/tree/a.txt"
  printf b >"$dir/$1/tree/sub/b.txt"
  ln -s "$2" "$dir/$1/tree/sub/link"
}
tree delete_in_tree "$dir/outside"
tree copy_in_tree "$dir/outside"
tree list_in_tree "$dir/outside"
tree file_in_tree "$dir/outside/keep.txt"
mkdir -p "$dir/delete_as_path"
ln -s "$dir/outside" "$dir/delete_as_path/link"
# A drive of the test's own for the cases about roots (their filter names
# them): a free letter of the prefix's devices linked to "drive", whose root
# holds inside.txt and folder\.
drive=
case "$*" in
  *Root*)
    mkdir -p "$dir/drive/folder"
    printf in >"$dir/drive/inside.txt"
    devices=${WINEPREFIX:-${XTRAS_WINEPREFIX:-$here/../../build/wineprefix}}/dosdevices
    for letter in m n o p q r s t u v w x y; do
      # -T: a letter that is already a link to a folder is taken, not entered.
      if ln -sT "$dir/drive" "$devices/$letter:" 2>/dev/null; then
        drive=$letter
        trap 'rm -f "$devices/$drive:"; rm -rf "$dir"' EXIT
        break
      fi
    done
    ;;
esac
FILESYSTEM_UNIX_LINKS="Z:$dir" FILESYSTEM_TEST_DRIVE="$drive" \
  "$here/../../scripts/wine-run.sh" "$@"
