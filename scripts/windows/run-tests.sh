#!/usr/bin/env bash
# Runs the Windows build's test suites through ctest, each one a Windows
# program under Wine (scripts/windows/wine-run.sh), headless on virtual X
# displays. The Wine prefix is private to the build folder and made once:
# there the design's fonts Arial and Calibri resolve to their metric twins
# Liberation Sans and Carlito, as on a Windows machine they resolve to
# themselves.
# Qt's libraries come from the Windows Qt, MinGW's from the cross compiler;
# the build folder (where a Windows build puts every program) holds the
# stand-ins for Linux tools (tests/windows/).
#
# The suites run on three desktops side by side (WINE_DESKTOPS, default 3),
# each a virtual display with a Wine prefix and a Wine server of its own, so
# that no window of one suite takes the focus from another's; on each
# desktop one suite at a time, the longest first, each desktop taking the
# next suite when its last one ends. Given ctest arguments (for instance
# -R desktop -V for one suite, with its output), it runs them on one desktop.
# usage: scripts/windows/run-tests.sh BUILD_DIR WINDOWS_QT_PREFIX [CTEST_ARGS...]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
qt=${2:?Windows Qt prefix}
shift 2
export WINEDEBUG=-all

winpath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
gxx=x86_64-w64-mingw32-g++-posix
runtime=$(dirname "$($gxx -print-file-name=libstdc++-6.dll)")
export WINEPATH="$(winpath "$qt/bin");$(winpath "$runtime");$(winpath /usr/x86_64-w64-mingw32/lib);$(winpath "$build")"

desktops=${WINE_DESKTOPS:-3}
(($# == 0)) || desktops=1
work=$(mktemp -d)
xpids=()
cleanup() {
  local k
  for ((k = 0; k < desktops; k++)); do
    WINEPREFIX=$(prefix "$k") wineserver -k 2>/dev/null || true
  done
  ((${#xpids[@]} == 0)) || kill "${xpids[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The prefix of desktop K: the first is build-win/wineprefix, as before.
prefix() { if (($1 == 0)); then echo "$build/wineprefix"; else echo "$build/wineprefix-$1"; fi; }

# A virtual display for desktop K; its number in $work/display-K.
start_display() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display-$1" >/dev/null 2>&1 &
  xpids+=($!)
  for _ in $(seq 100); do [[ -s $work/display-$1 ]] && break; sleep 0.1; done
  [[ -s $work/display-$1 ]] || { echo "run-tests: no virtual display" >&2; exit 1; }
}

make_prefix() {
  export WINEPREFIX=$1
  echo "run-tests: making the Wine prefix $WINEPREFIX"
  # No Mono or Gecko: the suites need neither, and Wine would offer to fetch them.
  WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
  for pair in "Arial=Liberation Sans" "Calibri=Carlito"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /d "${pair#*=}" /f >/dev/null 2>&1
  done
  wineserver -w
  touch "$WINEPREFIX/.rotamet-ready"
}

for ((k = 0; k < desktops; k++)); do start_display "$k"; done
export DISPLAY=:$(<"$work/display-0")
first=$(prefix 0)
[[ -f $first/.rotamet-ready ]] || make_prefix "$first"
for ((k = 1; k < desktops; k++)); do
  # The others are copies of the first, made once too.
  other=$(prefix "$k")
  if [[ ! -f $other/.rotamet-ready ]]; then
    rm -rf "$other"
    cp -a "$first" "$other"
  fi
done

# One Wine server per desktop for the whole run, up before its first suite:
# suites that start Wine at the same moment would otherwise race to start it.
for ((k = 0; k < desktops; k++)); do
  DISPLAY=:$(<"$work/display-$k") WINEPREFIX=$(prefix "$k") wineserver -p
  DISPLAY=:$(<"$work/display-$k") WINEPREFIX=$(prefix "$k") wine cmd /c exit >/dev/null 2>&1
done

if ((desktops == 1)); then
  export WINEPREFIX=$first
  ctest --test-dir "$build" --output-on-failure "$@"
  exit
fi

# The suites, the longest under Wine first (as measured: pumps 250 s, inputs
# 170 s, printfaults 150 s, help 140 s, window 90 s, the others less), then
# the others in ctest's order. Wine leaves the processor mostly idle (two
# minutes of it for twenty minutes of suites), so the desktops cost little.
longest=(pumps inputs printfaults help window monkey printchoices desktop preview installer windowprint
  printtargets heldprint winspool)
mapfile -t listed < <(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p')
suites=()
for name in "${longest[@]}"; do
  printf '%s\n' "${listed[@]}" | grep -qx "$name" && suites+=("$name")
done
for name in "${listed[@]}"; do
  printf '%s\n' "${longest[@]}" | grep -qx "$name" || suites+=("$name")
done

# Each desktop takes the next suite from one counter (under a lock), runs it
# through ctest and prints its output whole, so outputs do not interleave.
echo 0 >"$work/next"
: >"$work/failed"
desktop() {
  local k=$1 i name status
  export DISPLAY=:$(<"$work/display-$k") WINEPREFIX=$(prefix "$k")
  while true; do
    i=$(flock "$work/next" bash -c 'i=$(<"$1"); echo $((i + 1)) >"$1"; echo "$i"' _ "$work/next")
    ((i < ${#suites[@]})) || return 0
    name=${suites[i]}
    status=0
    ctest --test-dir "$build" --output-on-failure -R "^${name}\$" >"$work/log-$i" 2>&1 || status=$?
    ((status == 0)) || echo "$name" >>"$work/failed"
    flock "$work/next.print" bash -c 'echo "--- desktop $1: $2"; grep -v "^Test project\|^Internal ctest\|^ *Start \|^ *$\|^Total Test time\|tests passed\|^The following tests\|^Errors while" "$3" || true' \
      _ "$k" "$name" "$work/log-$i"
  done
}
start=$(date +%s)
pids=()
for ((k = 0; k < desktops; k++)); do
  desktop "$k" &
  pids+=($!)
done
wait "${pids[@]}"
failed=$(wc -l <"$work/failed")
echo "run-tests: ${#suites[@]} suites on $desktops desktops in $(($(date +%s) - start)) s"
if ((failed > 0)); then
  echo "run-tests: failed: $(tr '\n' ' ' <"$work/failed")"
fi
echo "$((${#suites[@]} - failed)) passed, $failed failed"
((failed == 0))
