#!/usr/bin/env bash
# xtrahost script --stage on a virtual display: the stage is a visible
# top-level window of the size asked, FilterGraph's StageWindow finds it, and
# its messages are handled while the script waits, as another process sees.
#
#   stage_test.sh CASE
#
# Needs XTRAHOST, STAGE_PROBE (the programs), XTRAS_DIR (Wine path of the
# Xtras), WINE_RUN (the Wine runner), WINEPREFIX (a prefix for these tests
# alone) and SCRATCH (an empty folder of its own).
set -euo pipefail

fail() { echo "FAILED: $*" >&2; exit 1; }
command -v Xvfb >/dev/null || fail "Xvfb is needed (scripts/setup.sh installs it)"

rm -rf "$SCRATCH" && mkdir -p "$SCRATCH" && cd "$SCRATCH"
wine_path() { printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"; }

# The Wine prefix is the stage tests' own (CTest runs them one at a time):
# Wine's desktop takes the display of the first program that a wine server
# runs, so each test starts and ends its server with its own display.
end_wine_server() { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
end_wine_server

# A display of this test's own: Xvfb picks a free number and writes it.
exec 3> display.txt
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >xvfb.log 2>&1 &
xvfb=$!
trap 'end_wine_server; kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do [ -s display.txt ] && break; sleep 0.1; done
[ -s display.txt ] || fail "Xvfb gave no display: $(cat xvfb.log)"
export DISPLAY=":$(head -n 1 display.txt)"

run_script() {  # SCRIPT-FILE [OPTIONS...]; exit code in $rc
  local file=$1; shift
  set +e
  "$WINE_RUN" "$XTRAHOST" --xtras "$XTRAS_DIR" script "$@" "$(wine_path "$file")" >out.txt 2>err.txt
  rc=$?
  set -e
}

case $1 in
  stage_window_is_found)
    cat >stage.ls <<'LINGO'
g = new(xtra "FilterGraph")
put g.StageWindow > 0
LINGO
    run_script stage.ls --stage 320x240
    [ $rc = 0 ] || fail "exit code $rc: $(cat err.txt)"
    [ "$(cat out.txt)" = "1" ] || fail "with --stage, StageWindow > 0 printed: $(cat out.txt)"
    run_script stage.ls
    [ "$(cat out.txt)" = "0" ] || fail "without --stage, StageWindow > 0 printed: $(cat out.txt)"
    ;;
  stage_answers_while_the_script_waits)
    # The script says it is ready, then waits until the probe has looked.
    ready=$(wine_path ready.txt) done=$(wine_path done.txt)
    cat >wait.ls <<LINGO
f = new(xtra "File")
f.FileWriteCText("$ready", "ready")
repeat while f.FileExist("$done") = 0
  wait(20)
end repeat
put "looked at"
LINGO
    run_script wait.ls --stage 320x240 &
    script=$!
    for _ in $(seq 1 600); do [ -e ready.txt ] && break; sleep 0.1; done
    [ -e ready.txt ] || { kill $script; fail "the script never got ready: $(cat err.txt)"; }
    probe=$("$WINE_RUN" "$STAGE_PROBE" 2>/dev/null || true)
    touch done.txt
    wait $script || fail "xtrahost failed: $(cat err.txt)"
    [ "$(cat out.txt)" = '"looked at"' ] || fail "the script printed: $(cat out.txt)"
    [ "$probe" = "visible 1 top-level 1 client 320x240 answers 1" ] ||
      fail "the probe saw: $probe"
    ;;
  no_display_no_stage)
    printf 'put 1\n' >one.ls
    DISPLAY= run_script one.ls --stage 320x240
    [ $rc = 2 ] || fail "exit code $rc without a display"
    grep -q "cannot open the stage" err.txt || fail "no message: $(cat err.txt)"
    [ ! -s out.txt ] || fail "the script ran: $(cat out.txt)"
    for size in 320 0x240 320x0 x 320x240x1 -5x5 20000x20; do
      run_script one.ls --stage "$size"
      [ $rc = 2 ] || fail "--stage $size gave exit code $rc"
      grep -q -- "--stage" err.txt || fail "--stage $size: $(cat err.txt)"
    done
    ;;
  *) fail "no case $1" ;;
esac
echo "passed: $1"
