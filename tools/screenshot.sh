#!/usr/bin/env bash
# screenshot.sh <executable> <output.png> [program options...]
# Starts the program on a virtual X display, in a temporary program folder (so it reads and
# writes no settings of a real installation), waits for its main window, saves that window as a
# PNG and ends the program. Needs xvfb, x11-utils (xwininfo) and the screengrab tool built next to
# the program (<build>/tools/screengrab; override with SCREENGRAB=...).
set -euo pipefail

# Second stage, on the virtual display: start, wait for the window, grab it, end.
if [ "${1:-}" = "--on-display" ]; then
  program=$2 grabber=$3 output=$4 name=$5
  shift 5
  "$program" "$@" >/dev/null 2>&1 &
  pid=$! id=""
  for _ in $(seq 1 100); do
    # The program's own window carries a class; Qt's helper windows of the same title do not.
    id=$(xwininfo -root -tree 2>/dev/null | awk -v t="\"$name" 'index($0, t) && index($0, "\": (\"") { print $1; exit }')
    [ -n "$id" ] && break
    sleep 0.2
  done
  if [ -z "$id" ]; then
    kill "$pid" 2>/dev/null || true
    echo "screenshot: no window titled '$name' appeared" >&2
    exit 1
  fi
  sleep 1.5  # let it finish painting
  status=0
  "$grabber" "$id" "$output" || status=$?
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  exit $status
fi

if [ $# -lt 2 ]; then
  echo "usage: $0 <executable> <output.png> [program options...]" >&2
  exit 2
fi
exe=$(realpath "$1")
out=$(realpath -m "$2")
shift 2
grab=${SCREENGRAB:-$(dirname "$exe")/../tools/screengrab}
[ -x "$grab" ] || { echo "screenshot: no grabber at $grab" >&2; exit 1; }
title=${SCREENSHOT_TITLE:-Kestrum}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$exe" "$folder/"
mkdir -m 700 "$folder/runtime"
export XDG_RUNTIME_DIR="$folder/runtime"

xvfb-run -a -s "-screen 0 1600x1000x24" "$(realpath "$0")" --on-display "$folder/$(basename "$exe")" "$grab" "$out" "$title" "$@"
echo "screenshot: $out"
