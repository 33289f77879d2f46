#!/usr/bin/env bash
# Takes a screenshot of the program on a private Xvfb screen:
#   scripts/screenshot.sh PROGRAM OUTPUT.png [WIDTHxHEIGHT] [SECONDS] [PROGRAM ARGS...]
# The window keeps its own size (there is no window manager); pass Qt's
# "-geometry WxH+0+0" among the program arguments to size it.
set -euo pipefail
# `import` is ImageMagick's.
command -v import >/dev/null || bash "$(dirname "$0")/deps.sh" imagemagick
program=$1
out=$2
size=${3:-1280x1024}
wait_s=${4:-2}
shift $(( $# < 4 ? $# : 4 ))
tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$tmp"' EXIT
for _ in $(seq 200); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$tmp/display")"
unset QT_QPA_PLATFORM
"$program" "$@" &
app=$!
sleep "$wait_s"
import -window root "$out"
