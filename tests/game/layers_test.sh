#!/bin/sh
# The game's folders in layers, lowest first: a file includes only from its own folder's
# layer and those below it. Prints every upward include with its file and line, and
# fails when there is one. Usage: layers_test.sh SOURCE_DIR
set -u
src=$(cd "${1:?usage: layers_test.sh SOURCE_DIR}" && pwd) || exit 2
hits=$(mktemp) || exit 2
trap 'rm -f "$hits"' EXIT
order="core services actors world effects ui content"
cd "$src/game" || exit 2

rank() {
  n=0
  for layer in $order; do
    [ "$layer" = "$1" ] && { echo $n; return; }
    n=$((n + 1))
  done
  echo -1
}

found=0
for dir in $order; do
  [ -d "$dir" ] || { echo "layers: no folder game/$dir"; exit 2; }
  own=$(rank "$dir")
  # file:line:#include "game/<layer>/..." (the scene's builder counts as above every layer)
  grep -rnoE '#include "game/([a-zA-Z]+/|GameScene)' "$dir" >"$hits" || true
  while IFS= read -r hit; do
    target=$(printf '%s\n' "$hit" | sed -E 's|.*#include "game/([a-zA-Z]+)/?.*|\1|')
    theirs=$(rank "$target")
    if [ "$theirs" -lt 0 ] || [ "$theirs" -gt "$own" ]; then
      echo "upward include: game/$(printf '%s\n' "$hit" | cut -d: -f1,2) reaches game/$target from game/$dir"
      found=1
    fi
  done <"$hits"
done
# The engine is written against nothing of the game.
if grep -rnE '#include "game/' "$src/engine" "$src/platform"; then
  echo "the engine and the backends include nothing of the game (lines above)"
  found=1
fi
[ $found -eq 0 ] && echo "layers: no upward include in game/"
exit $found
