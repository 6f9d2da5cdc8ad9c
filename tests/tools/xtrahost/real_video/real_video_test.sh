#!/usr/bin/env bash
# xtrahost's video mode on real files: clips made here by ffmpeg go through
# Wine's source, splitter and decoders into FrameSieveChain and out as AVI
# files, which ffmpeg decodes again for the checks.
#
#   real_video_test.sh CASE [ARGUMENTS]
#
# Needs XTRAHOST (the program), XTRAS_DIR (Wine path of the Xtras), WINE_RUN
# (the Wine runner) and SCRATCH (an empty folder of this test's own).
set -euo pipefail

fail() { echo "FAILED: $*" >&2; exit 1; }
command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null ||
  fail "ffmpeg and ffprobe are needed (scripts/setup.sh installs them)"

rm -rf "$SCRATCH" && mkdir -p "$SCRATCH" && cd "$SCRATCH"
wine_path() { printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"; }

# xtrahost video ARGUMENTS; its exit code in $rc, what it printed in out.txt
# and err.txt (Wine's and GStreamer's own warnings left out).
run_video() {
  set +e
  "$WINE_RUN" "$XTRAHOST" --xtras "$XTRAS_DIR" video "$@" >out.txt 2>err.all
  rc=$?
  set -e
  grep -v -e '^ALSA lib' -e 'GStreamer-CRITICAL' -e '^$' err.all >err.txt || true
}
expect_success() {
  run_video "$@"
  [ $rc = 0 ] || fail "xtrahost video $* gave exit code $rc: $(cat err.txt)"
}

# A clip of a moving synthetic scene: 2 s at 25 frames a second, an odd width
# so that RGB24 rows are padded.
make_clip() {  # KIND FILE
  local scene=(-f lavfi -i "testsrc2=size=62x46:rate=25:duration=2")
  case $1 in
    raw) ffmpeg -v error -y "${scene[@]}" -c:v rawvideo -pix_fmt bgr24 "$2" ;;
    mjpeg) ffmpeg -v error -y "${scene[@]}" -c:v mjpeg -q:v 3 -pix_fmt yuvj420p "$2" ;;
    h264) ffmpeg -v error -y "${scene[@]}" -c:v libx264 -pix_fmt yuv420p "$2" ;;
    *) fail "no clip kind $1" ;;
  esac
}

probe() {  # FILE -> "WIDTHxHEIGHT FRAMES"
  ffprobe -v error -count_frames -select_streams v:0 \
    -show_entries stream=width,height,nb_read_frames -of csv=p=0 "$1" | awk -F, '{print $1 "x" $2 " " $3}'
}
frames_md5() {  # FILE [FILTER]: the decoded frames as RGB24, hashed
  ffmpeg -v error -i "$1" ${2:+-vf "$2"} -f rawvideo -pix_fmt rgb24 - | md5sum | cut -d' ' -f1
}

# The invert chain's frames are the exact negative of the same frames without
# a chain, and both have the input's size and frame count.
case_invert_is_exact() {  # KIND ALIGNMENT
  local kind=$1 alignment=$2 clip="clip.${1/h264/mp4}"
  [ "$kind" = h264 ] || clip=clip.avi
  make_clip "$kind" "$clip"
  expect_success --input "$(wine_path "$clip")" --alignment "$alignment" --chain invert --out "$(wine_path a.avi)"
  grep -q '^frames: 50$' out.txt || fail "the invert run did not report 50 frames: $(cat out.txt)"
  expect_success --input "$(wine_path "$clip")" --alignment "$alignment" --chain nothing --out "$(wine_path b.avi)"
  local input; input=$(probe "$clip")
  [ "$input" = "62x46 50" ] || fail "ffmpeg made $input, not 62x46 50"
  [ "$(probe a.avi)" = "$input" ] || fail "a.avi is $(probe a.avi), the input $input"
  [ "$(probe b.avi)" = "$input" ] || fail "b.avi is $(probe b.avi), the input $input"
  local pixels; pixels=$(ffprobe -v error -select_streams v:0 -show_entries stream=pix_fmt -of csv=p=0 a.avi)
  [ "$pixels" = "$([ "$alignment" = 4 ] && echo bgra || echo bgr24)" ] ||
    fail "a.avi holds $pixels frames at Alignment $alignment"
  [ "$(frames_md5 a.avi)" = "$(frames_md5 b.avi negate)" ] || fail "a.avi is not the negative of b.avi"
  [ "$(frames_md5 a.avi)" != "$(frames_md5 b.avi)" ] || fail "the invert chain changed nothing"
  # Uncompressed frames leave the decoder as they were: the chain without
  # elements hands them on exactly, rows in their order.
  if [ "$kind" = raw ]; then
    [ "$(frames_md5 b.avi)" = "$(frames_md5 "$clip")" ] || fail "b.avi's frames are not the clip's"
  fi
  echo "ok: $kind at Alignment $alignment, $input"
}

# --frames stops the stream early; the AVI has the source's frame rate.
case_frames_stop_early() {
  make_clip mjpeg clip.avi
  expect_success --input "$(wine_path clip.avi)" --frames 7 --chain invert --out "$(wine_path a.avi)"
  grep -q '^frames: 7$' out.txt || fail "not 7 frames: $(cat out.txt)"
  [ "$(probe a.avi)" = "62x46 7" ] || fail "a.avi is $(probe a.avi)"
  local rate; rate=$(ffprobe -v error -select_streams v:0 -show_entries stream=r_frame_rate -of csv=p=0 a.avi)
  [ "$rate" = 25/1 ] || fail "a.avi plays at $rate frames a second, the clip at 25/1"
  # A folder as --out keeps one BMP file per frame, the same pictures.
  expect_success --input "$(wine_path clip.avi)" --frames 7 --chain invert --out "$(wine_path frames)"
  [ "$(ls frames)" = "$(printf 'frame%05d.bmp\n' 0 1 2 3 4 5 6)" ] || fail "frames/ holds $(ls frames)"
  [ "$(frames_md5 frames/frame%05d.bmp)" = "$(frames_md5 a.avi)" ] || fail "the BMP files are not a.avi's frames"
  echo "ok: 7 frames at $rate, as AVI and as BMP files"
}

# The AVI plays at the clip's rate, also where DirectShow's 100 ns units
# cannot hold the time per frame exactly.
case_frame_rates_are_the_clips() {
  local rate frames
  for rate in 15/1 30000/1001 12/1; do
    ffmpeg -v error -y -f lavfi -i "testsrc2=size=62x46:rate=$rate:duration=2" -c:v libx264 \
      -pix_fmt yuv420p clip.mp4
    frames=$(probe clip.mp4)
    expect_success --input "$(wine_path clip.mp4)" --out "$(wine_path a.avi)"
    local written; written=$(ffprobe -v error -select_streams v:0 -show_entries stream=r_frame_rate -of csv=p=0 a.avi)
    [ "$written" = "$rate" ] || fail "a clip at $rate came out at $written"
    [ "$(probe a.avi)" = "$frames" ] || fail "a clip of $frames came out as $(probe a.avi)"
  done
  echo "ok: every rate kept"
}

# Names outside the ANSI code page, with blanks and quotes, in and out; the
# clip has a sound track beside its video.
case_hostile_names() {
  local name="clip 'ü' 日本 [1]"
  mkdir -p "in 日本"
  ffmpeg -v error -y -f lavfi -i "testsrc2=size=62x46:rate=25:duration=2" -f lavfi -i sine=duration=2 \
    -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "in 日本/$name.mp4"
  expect_success --input "$(wine_path "in 日本/$name.mp4")" --chain invert --out "$(wine_path "$name.avi")"
  grep -qF "frames written to: $(wine_path "$name.avi")" out.txt || fail "not named: $(cat out.txt)"
  [ "$(probe "$name.avi")" = "62x46 50" ] || fail "$name.avi is $(probe "$name.avi")"
  [ "$(ls)" = "$(printf '%s\n' "$name.avi" err.all err.txt "in 日本" out.txt)" ] ||
    fail "more than the AVI file was left: $(ls)"
  echo "ok: $name"
}

# A chain made by a script the way a movie makes it gives the frames that
# the same chain named by --chain gives.
case_script_builds_the_chain() {
  make_clip raw clip.avi
  printf '%s\r\n' '-- the chain as a movie builds it' 'put fsc.Alignment' \
    'fsc.AppendFilter(imagefilter("edges"))' 'fsc.AppendFilter(imagefilter("invert"))' \
    'fsc.Mixed = 1' >chain.ls
  expect_success --input "$(wine_path clip.avi)" --script "$(wine_path chain.ls)" --out "$(wine_path s.avi)"
  grep -q '^3$' out.txt || fail "the script's put did not print the Alignment: $(cat out.txt)"
  expect_success --input "$(wine_path clip.avi)" --chain edges,invert --mixed 1 --out "$(wine_path c.avi)"
  [ "$(probe s.avi)" = "62x46 50" ] || fail "s.avi is $(probe s.avi)"
  [ "$(frames_md5 s.avi)" = "$(frames_md5 c.avi)" ] || fail "the script's chain differs from --chain's"
  [ "$(frames_md5 s.avi)" != "$(frames_md5 clip.avi)" ] || fail "the script's chain changed nothing"
  # A script line that fails stops the run before anything plays.
  printf 'fsc.NoSuchMember(1)\r\n' >bad.ls
  run_video --input "$(wine_path clip.avi)" --script "$(wine_path bad.ls)" --out "$(wine_path x.avi)"
  [ $rc = 1 ] || fail "a failing script gave exit code $rc"
  grep -q 'has no method "NoSuchMember"' out.txt || fail "no error for the script's line: $(cat out.txt)"
  grep -q 'the video is not played' err.txt || fail "no message for the failed script: $(cat err.txt)"
  echo "ok: the script's chain is --chain's"
}

# Elements of the ImageFilter Xtra, made and appended by Pointer as a movie
# does, give the frames of the same kinds from the example module.
case_imagefilter_elements_build_the_chain() {
  make_clip mjpeg clip.avi
  printf '%s\r\n' 'e = new(xtra "ImageFilter")' 'e.Kind = "edges"' 'i = new(xtra "ImageFilter")' \
    'i.Kind = "invert"' 'fsc.AppendFilter(e.Pointer)' 'fsc.AppendFilter(i.Pointer)' 'fsc.Mixed = 1' >chain.ls
  expect_success --input "$(wine_path clip.avi)" --script "$(wine_path chain.ls)" --out "$(wine_path s.avi)"
  expect_success --input "$(wine_path clip.avi)" --chain edges,invert --mixed 1 --out "$(wine_path c.avi)"
  [ "$(probe s.avi)" = "62x46 50" ] || fail "s.avi is $(probe s.avi)"
  [ "$(frames_md5 s.avi)" = "$(frames_md5 c.avi)" ] || fail "ImageFilter's chain differs from --chain's"
  [ "$(frames_md5 s.avi)" != "$(frames_md5 clip.avi)" ] || fail "ImageFilter's chain changed nothing"
  echo "ok: ImageFilter's elements are the example module's"
}

# Each input or output that cannot be used is named with what is wrong, a
# non-zero exit code and no crash.
case_bad_inputs_are_named() {
  make_clip mjpeg good.avi
  make_clip raw raw.avi
  make_clip h264 good.mp4
  printf 'neither a picture nor a film\r\n' >notes.txt
  ffmpeg -v error -y -f lavfi -i sine=duration=1 tone.wav
  head -c 150000 raw.avi >cut.avi         # about half its frames, the last one cut
  head -c 3000 good.mp4 >cut.mp4          # the index (at the end) missing
  # The same MJPEG stream under a codec tag that no decoder knows.
  perl -pe 's/MJPG/XQZW/g' good.avi >unknown-codec.avi
  mkdir -p folder.avi
  local failures=0
  check() {  # EXIT_CODE MESSAGE[|OTHER MESSAGE] ARGUMENTS...
    local code=$1 message=$2
    shift 2
    run_video "$@"
    if [ "$rc" != "$code" ] || ! tr '|' '\n' <<<"$message" | grep -qF -f - err.txt; then
      echo "FAILED: video $*: exit code $rc (wanted $code), messages: $(cat err.txt)" >&2
      failures=$((failures + 1))
    fi
  }
  check 1 "cannot find the input file $(wine_path missing.avi)" --input "$(wine_path missing.avi)" \
    --out "$(wine_path never.avi)"
  [ ! -e never.avi ] || fail "a run that played nothing left never.avi"
  check 1 "$(wine_path folder.avi) is a folder, not a video file" --input "$(wine_path folder.avi)"
  check 1 "$(wine_path notes.txt) is not a video file the system can read" --input "$(wine_path notes.txt)"
  check 1 "$(wine_path tone.wav) holds no video" --input "$(wine_path tone.wav)"
  check 1 "the system has no decoder for the video of $(wine_path unknown-codec.avi)" \
    --input "$(wine_path unknown-codec.avi)"
  check 1 "frames arrived: the file is damaged or cut short" --input "$(wine_path cut.avi)"
  # Wine's parser now and then stalls on this file inside Connect for good;
  # the run then ends at its deadline, with its own message.
  check 1 "$(wine_path cut.mp4) is not a video file the system can read|did not build the graph in" \
    --input "$(wine_path cut.mp4)"
  check 2 "cannot create the AVI file $(wine_path no/such/folder/x.avi)" \
    --input "$(wine_path good.avi)" --out "$(wine_path no/such/folder/x.avi)"
  check 2 "cannot create the AVI file $(wine_path folder.avi)" \
    --input "$(wine_path good.avi)" --out "$(wine_path folder.avi)"
  check 2 "--input takes its frames' size and rows from the file" \
    --input "$(wine_path good.avi)" --size 10x10
  [ $failures = 0 ] || exit 1
  # The good clips play, so the refusals above are the files' own.
  expect_success --input "$(wine_path good.mp4)"
  echo "ok: every bad input named"
}

# Past 2 GB, where files of the AVI 1.0 form stop being read: two pictures
# made by ffmpeg take turns for 180 frames of 2048x2048 RGB24, 2.27 GB, and
# every frame reads back as its picture, in ffmpeg and through Wine's splitter.
# Large frames keep the run short; the file is removed afterwards.
case_past_two_gigabytes() {
  trap 'rm -rf big.avi pictures' EXIT
  mkdir pictures
  ffmpeg -v error -f lavfi -i "testsrc2=size=2048x2048:rate=1:duration=2" -pix_fmt bgr24 pictures/p%d.bmp
  expect_success --bmp-folder "$(wine_path pictures)" --frames 180 --out "$(wine_path big.avi)"
  grep -q '^frames: 180$' out.txt || fail "not 180 frames: $(cat out.txt)"
  local size; size=$(stat -c %s big.avi)
  [ "$size" -gt $((2 ** 31)) ] || fail "big.avi has $size bytes: not past 2 GB"
  [ "$(probe big.avi)" = "2048x2048 180" ] || fail "big.avi is $(probe big.avi)"
  hashes() { ffmpeg -v error -i "$1" -f framemd5 - | grep -v '^#' | awk -F', *' '{print $6}'; }
  local pictures; mapfile -t pictures < <(hashes pictures/p%d.bmp)
  [ ${#pictures[@]} = 2 ] && [ "${pictures[0]}" != "${pictures[1]}" ] || fail "ffmpeg made ${pictures[*]}"
  local frame=0 wrong=0 hash
  while read -r hash; do
    [ "$hash" = "${pictures[frame % 2]}" ] || wrong=$((wrong + 1))
    frame=$((frame + 1))
  done < <(hashes big.avi)
  # The system's own splitter reads every frame of it too.
  expect_success --input "$(wine_path big.avi)"
  rm -f big.avi
  grep -q '^frames: 180$' out.txt || fail "Wine's splitter read $(grep '^frames' out.txt) of big.avi"
  [ $frame = 180 ] && [ $wrong = 0 ] || fail "of $frame frames read back, $wrong are not their pictures"
  echo "ok: $size bytes, 180 frames, each its picture"
}

# Ctrl-C (SIGINT to the running program under Wine) ends a run with a
# message and exit code 1; the AVI file it was building is gone and an older
# file of the output's name is as it was. kill -9 leaves the building file,
# and the next run into the folder removes it.
case_interrupted_runs() {
  . "$(dirname "$WINE_RUN")/wine-env.sh"
  shopt -s nullglob
  printf 'an earlier run' >out.avi
  # A run of tiny frames that lasts far longer than the waiting here, started
  # in the background; returns once frames are being written.
  start_long_run() {
    wine "$XTRAHOST" --xtras "$XTRAS_DIR" video --size 16x16 --frames 1000000 \
      --out "$(wine_path out.avi)" </dev/null >out.txt 2>err.all &
    pid=$!
    local tries building
    for tries in $(seq 600); do
      building=(out.avi.*.building-avi)
      [ ${#building[@]} = 1 ] && [ "$(stat -c %s "${building[0]}")" -gt 1000000 ] && return 0
      sleep 0.1
    done
    kill -KILL $pid 2>/dev/null || true
    fail "no frames were written beside out.avi: $(ls)"
  }
  # Wine's loader now and then dies of SIGSEGV (139) as a process ends, after
  # the program's work (see scripts/wine-run.sh): only then is it tried again.
  local attempt
  for attempt in 1 2 3; do
    start_long_run
    kill -INT $pid
    set +e
    wait $pid
    rc=$?
    set -e
    [ $rc = 139 ] || break
  done
  [ $rc = 1 ] || fail "Ctrl-C gave exit code $rc: $(cat err.all)"
  grep -q '^xtrahost: interrupted; the run is given up' err.all || fail "no message: $(cat err.all)"
  [ "$(cat out.avi)" = 'an earlier run' ] || fail "Ctrl-C changed out.avi"
  local left=(*.building-avi)
  [ ${#left[@]} = 0 ] || fail "Ctrl-C left ${left[*]}"

  start_long_run
  kill -KILL $pid
  wait $pid || true
  left=(*.building-avi)
  [ ${#left[@]} = 1 ] || fail "kill -9 left no building file (${left[*]}): the case shows nothing"
  expect_success --size 16x16 --frames 3 --out "$(wine_path out.avi)"
  left=(*.building-avi)
  [ ${#left[@]} = 0 ] || fail "the next run left ${left[*]}"
  [ "$(probe out.avi)" = "16x16 3" ] || fail "out.avi is $(probe out.avi)"
  echo "ok: Ctrl-C and kill -9"
}

"case_$1" "${@:2}"
