#!/usr/bin/env bash
# Makes the development server's clips and pictures from the game's own frames:
#   make_media.sh BULWARK OUTDIR
# menu.png and menu.webm show the main menu, play.webm a few seconds of the bot playing.
set -euo pipefail
bulwark=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

shot() {  # shot FILE FRAME [flags...]
  local file=$1 frame=$2
  shift 2
  # A sanitizer build of the game sees leaks inside the system GL and D-Bus libraries.
  ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 640x1024x24 -noreset" "$bulwark" --window 270x480 --data-dir "$work/data-$frame" \
    --screenshot "$file" --at-frame "$frame" "$@" >/dev/null 2>"$work/shot.log" || {
    cat "$work/shot.log" >&2
    exit 1
  }
}

shot "$work/menu1.png" 120
shot "$work/menu2.png" 150
i=1
for frame in 240 260 280 300; do
  shot "$work/play$i.png" "$frame" --autoplay
  i=$((i + 1))
done

clip() {  # clip PATTERN OUT
  ffmpeg -hide_banner -loglevel error -y -framerate 2 -i "$1" -c:v libvpx -b:v 200k -pix_fmt yuv420p \
    -vf "scale=270:480" -r 10 "$2"
}
clip "$work/menu%d.png" "$work/menu.webm"
clip "$work/play%d.png" "$work/play.webm"
cp "$work/menu2.png" "$work/menu.webm" "$work/play.webm" "$out/"
mv "$out/menu2.png" "$out/menu.png"
