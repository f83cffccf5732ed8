#!/bin/sh
# The engine's folders in layers, lowest first: a file includes only from its own folder
# and the layers below it. The folders of one layer are peers: none
# includes another. Prints every upward or sideways include with its file and line, and
# fails when there is one. Usage: layers_test.sh SOURCE_DIR
set -u
src=$(cd "${1:?usage: layers_test.sh SOURCE_DIR}" && pwd) || exit 2
hits=$(mktemp) || exit 2
trap 'rm -f "$hits"' EXIT
# One layer a word; the folders of a layer of peers are joined by commas.
order="app time io scene input,net physics,anim,render,audio,ui,sdk,replay,video"
cd "$src/engine" || exit 2

rank() {
  n=0
  for layer in $order; do
    case ",$layer," in *",$1,"*) echo $n; return ;; esac
    n=$((n + 1))
  done
  echo -1
}

found=0
for dir in $(echo "$order" | tr ',' ' '); do
  [ -d "$dir" ] || { echo "layers: no folder engine/$dir"; exit 2; }
  own=$(rank "$dir")
  grep -rnoE '#include "engine/[a-z]+/' "$dir" >"$hits" || true
  while IFS= read -r hit; do
    target=$(printf '%s\n' "$hit" | sed -E 's|.*#include "engine/([a-z]+)/.*|\1|')
    [ "$target" = "$dir" ] && continue
    theirs=$(rank "$target")
    if [ "$theirs" -lt 0 ] || [ "$theirs" -ge "$own" ]; then
      echo "upward include: engine/$(printf '%s\n' "$hit" | cut -d: -f1,2) reaches engine/$target from engine/$dir"
      found=1
    fi
  done <"$hits"
done
# Every folder of the engine has its place.
for d in */; do
  d=${d%/}
  [ "$(rank "$d")" -ge 0 ] || { echo "layers: engine/$d has no place in the order"; found=1; }
done
[ $found -eq 0 ] && echo "layers: no upward include in engine/"
exit $found
