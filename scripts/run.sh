#!/usr/bin/env bash
# The README's main job: sets everything up, builds the Xtras, and shows them
# at work in xtrahost: a message-window script over the File members on a
# sample folder, then a short clip made by ffmpeg played through Wine's
# decoders and FrameSieveChain into an AVI file, with a contact sheet of
# frames before and after the chain.
. "$(dirname "$0")/common.sh"
prepare_and_build

XTRAHOST=$BUILD/bin/xtrahost.exe
SAMPLE=$BUILD/demo-sample
DEMO_SCRIPT=$ROOT/tools/xtrahost/demo/file_demo.ls
CHAIN_SCRIPT=$ROOT/tools/xtrahost/demo/chain_demo.ls
CLIP=$BUILD/demo-clip.mp4
MOVIE=$BUILD/demo.avi
SHEET=$BUILD/demo-contact-sheet.png

# On a terminal xtrahost runs on Wine's console, where its progress bar is
# drawn as it goes; anywhere else through the runner, which keeps logs clean.
# Wine's sound driver, loaded with the system's media parts, reports a
# missing sound card through ALSA; the runner's log leaves those lines out.
xtrahost() {
  if [ -t 1 ] && [ -t 2 ]; then
    WINEPREFIX=$XTRAS_WINEPREFIX wine "$XTRAHOST" "$@" </dev/null
  else
    "$ROOT/scripts/wine-run.sh" "$XTRAHOST" "$@" 2> >(grep -v -e '^ALSA lib' >&2)
  fi
}

rm -rf "$SAMPLE" "$BUILD/demo-frames" "$MOVIE" "$SHEET"
mkdir -p "$SAMPLE/pictures"
printf 'Frames for the movie\r\nare in pictures\\\r\n' >"$SAMPLE/notes.txt"
printf 'check the edges\r\n' >"$SAMPLE/todo.txt"

echo "== File: tools/xtrahost/demo/file_demo.ls in $SAMPLE"
(cd "$SAMPLE" && xtrahost script --echo "Z:$DEMO_SCRIPT")

echo
# Four seconds of a moving synthetic scene, H.264 as a camera would give it.
[ -f "$CLIP" ] || ffmpeg -v error -y -f lavfi -i "testsrc2=size=320x240:rate=25:duration=4" \
  -c:v libx264 -pix_fmt yuv420p "$CLIP"

echo "== FrameSieveChain: $CLIP through the chain of tools/xtrahost/demo/chain_demo.ls"
echo "   (an ImageFilter element of Kind \"edges\" with Mixed 1: white edges added onto the picture)"
xtrahost video --input "Z:$CLIP" --script "Z:$CHAIN_SCRIPT" --out "Z:$MOVIE"

# One frame a second, before the chain on the left and after it on the right.
ffmpeg -v error -y -i "$CLIP" -i "$MOVIE" -filter_complex \
  "[0:v]select='not(mod(n,25))',format=rgb24,tile=1x4[before];
   [1:v]select='not(mod(n,25))',format=rgb24,tile=1x4[after];
   [before][after]hstack,pad=iw+10:ih:5:0:white" -frames:v 1 "$SHEET"
echo
echo "The film through the chain: $MOVIE"
echo "Frames before (left) and after (right) the chain: $SHEET"
