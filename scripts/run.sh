#!/usr/bin/env bash
# The README's main job: sets everything up, builds the Xtras, and shows them
# at work in xtrahost: a message-window script over the File members on a
# sample folder, then a few seconds of video through FrameSieveChain.
. "$(dirname "$0")/common.sh"
prepare_and_build

XTRAHOST=$BUILD/bin/xtrahost.exe
SAMPLE=$BUILD/demo-sample
FRAMES=$BUILD/demo-frames
DEMO_SCRIPT=$ROOT/tools/xtrahost/demo/file_demo.ls

# On a terminal xtrahost runs on Wine's console, where its progress bar is
# drawn as it goes; anywhere else through the runner, which keeps logs clean.
xtrahost() {
  if [ -t 1 ] && [ -t 2 ]; then
    WINEPREFIX=$XTRAS_WINEPREFIX WINEARCH=win32 WINEDEBUG=-all \
      WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" wine "$XTRAHOST" "$@" </dev/null
  else
    "$ROOT/scripts/wine-run.sh" "$XTRAHOST" "$@"
  fi
}

rm -rf "$SAMPLE" "$FRAMES"
mkdir -p "$SAMPLE/pictures"
printf 'Frames for the movie\r\nare in pictures\\\r\n' >"$SAMPLE/notes.txt"
printf 'check the edges\r\n' >"$SAMPLE/todo.txt"

echo "== File: tools/xtrahost/demo/file_demo.ls in $SAMPLE"
(cd "$SAMPLE" && xtrahost script --echo "Z:$DEMO_SCRIPT")

echo
echo "== FrameSieveChain: 90 frames (3 s) of the test pattern through the edges element, Mixed 1"
xtrahost video --size 320x240 --format rgb24 --frames 90 --chain edges --mixed 1 --out "Z:$FRAMES"
echo
echo "The frames are in $FRAMES"
