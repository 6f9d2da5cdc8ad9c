#!/usr/bin/env bash
# The player tests' world: a virtual display of their own (Xvfb picks a
# free number), a Wine prefix whose windows go to it, and clips made by
# ffmpeg. `start` makes them once per CTest run, `stop` ends the display.
#
#   display_fixture.sh start|stop FOLDER
#
# FOLDER gets display (the number), xvfb.pid and clips/.
set -euo pipefail
action=$1 folder=$2
mkdir -p "$folder"
stop_display() {
  if [ -f "$folder/xvfb.pid" ]; then
    kill "$(cat "$folder/xvfb.pid")" 2>/dev/null || true
    rm -f "$folder/xvfb.pid" "$folder/display"
  fi
}

case $action in
  stop) stop_display; exit 0 ;;
  start) ;;
  *) echo "display_fixture.sh start|stop FOLDER" >&2; exit 2 ;;
esac

command -v Xvfb >/dev/null || { echo "Xvfb is needed (scripts/setup.sh installs it)" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "ffmpeg is needed (scripts/setup.sh installs it)" >&2; exit 1; }
stop_display
rm -f "$folder/display.new"
setsid Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$folder/display.new" \
  </dev/null >"$folder/xvfb.log" 2>&1 &
echo $! >"$folder/xvfb.pid"
for _ in $(seq 100); do
  [ -s "$folder/display.new" ] && break
  sleep 0.1
done
[ -s "$folder/display.new" ] || { echo "Xvfb did not start: $(cat "$folder/xvfb.log")" >&2; exit 1; }
mv "$folder/display.new" "$folder/display"

# Moving synthetic scenes, 2 s at 25 frames a second; an odd width pads the
# rows of RGB24 frames.
clips=$folder/clips
mkdir -p "$clips"
scene=(-f lavfi -i "testsrc2=size=62x46:rate=25:duration=2")
make() {  # NAME FFMPEG-ARGUMENTS...: made once, whole or not at all
  local name=$1; shift
  [ -s "$clips/$name" ] && return
  ffmpeg -v error -y "$@" "$clips/part-$name" && mv "$clips/part-$name" "$clips/$name"
}
make raw.avi "${scene[@]}" -c:v rawvideo -pix_fmt bgr24
make mjpeg.avi "${scene[@]}" -c:v mjpeg -q:v 3 -pix_fmt yuvj420p
make h264.mp4 "${scene[@]}" -c:v libx264 -pix_fmt yuv420p
make audio.mp4 "${scene[@]}" -f lavfi -i sine=duration=2 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest
make sound.wav -f lavfi -i sine=duration=1
[ -s "$clips/cut.avi" ] || head -c 20000 "$clips/raw.avi" >"$clips/cut.avi"
printf 'not a video\r\n' >"$clips/text.avi"
mkdir -p "$clips/folder.avi"

# Made once, before the tests run in it at the same time.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
    wineboot -i </dev/null >/dev/null 2>&1 || true
  wineserver -w || true
fi
