#!/usr/bin/env bash
# The README's main job: sets everything up, builds the Xtras, and shows them
# at work in xtrahost: a message-window script over the File members on a
# sample folder, then a short clip made by ffmpeg played through Wine's
# decoders and FrameSieveChain into an AVI file, with a contact sheet of
# frames before and after the chain; then a movie's script plays the clip
# through the same chain in FilterGraph's player on a stage window (on a
# virtual display when there is none), saves a frame, exports the film and
# a screenshot of the stage is taken.
. "$(dirname "$0")/common.sh"
prepare_and_build

XTRAHOST=$BUILD/bin/xtrahost.exe
SAMPLE=$BUILD/demo-sample
DEMO_SCRIPT=$ROOT/tools/xtrahost/demo/file_demo.ls
CHAIN_SCRIPT=$ROOT/tools/xtrahost/demo/chain_demo.ls
CLIP=$BUILD/demo-clip.mp4
MOVIE=$BUILD/demo.avi
SHEET=$BUILD/demo-contact-sheet.png
MOVIE_SCRIPT=$ROOT/tools/xtrahost/demo/movie_demo.ls
FRAME=$BUILD/demo-frame.bmp
EXPORTED=$BUILD/demo-movie.avi
STAGE_SHOT=$BUILD/demo-stage.png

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

rm -rf "$SAMPLE" "$BUILD/demo-frames" "$MOVIE" "$SHEET" "$FRAME" "$EXPORTED" "$STAGE_SHOT"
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

echo
echo "== FilterGraph: tools/xtrahost/demo/movie_demo.ls plays $CLIP on a stage"
# The stage needs a display: a virtual one of its own when there is none
# (Xvfb picks a free number), and a Wine prefix whose windows go to it.
display_pid=
if [ -z "${DISPLAY:-}" ]; then
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$display_file" </dev/null >/dev/null 2>&1 &
  display_pid=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$display_file")"
  rm -f "$display_file"
fi
trap '[ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null' EXIT
STAGE_PREFIX=$BUILD/wineprefix-display
if [ ! -f "$STAGE_PREFIX/system.reg" ]; then
  WINEPREFIX=$STAGE_PREFIX WINEARCH=win32 WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" wineboot -i </dev/null >/dev/null 2>&1 || true
  WINEPREFIX=$STAGE_PREFIX wineserver -w || true
fi
# The script writes demo-stage-shown.txt once the stage shows its last
# frame, and keeps it there for a while: the screenshot is taken then.
SHOWN=$BUILD/demo-stage-shown.txt
rm -f "$SHOWN"
(cd "$BUILD" && WINEPREFIX=$STAGE_PREFIX "$ROOT/scripts/wine-run.sh" "$XTRAHOST" script --echo \
  --stage 320x240 "Z:$MOVIE_SCRIPT" 2> >(grep -v -e '^ALSA lib' -e 'GStreamer-CRITICAL' -e '^$' >&2)) &
movie_pid=$!
for _ in $(seq 600); do
  [ -s "$SHOWN" ] && break
  kill -0 "$movie_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -s "$SHOWN" ]; then
  sleep 1
  xwd -root -silent -display "$DISPLAY" >"$BUILD/demo-stage.xwd"
  # The stage's 320 x 240 pixels at the top left of the screen.
  ffmpeg -v error -y -i "$BUILD/demo-stage.xwd" -vf "crop=320:240:0:0,format=rgb24" "$STAGE_SHOT"
  rm -f "$BUILD/demo-stage.xwd"
fi
wait "$movie_pid"
rm -f "$SHOWN"
echo
echo "The frame the movie saved at 1 s: $FRAME"
echo "The film the movie exported through the chain: $EXPORTED"
echo "The stage as the movie showed it at 2 s: $STAGE_SHOT"
