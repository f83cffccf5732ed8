#!/bin/sh
# Counts of how the game's middle hangs together, to compare a restructuring before and after.
# Each line is one figure and how it is counted; run it on two checkouts and diff the output.
# Usage: tools/structure/counts.sh [SOURCE_DIR]
set -eu
cd "${1:-$(dirname "$0")/../..}"

count() { wc -l | tr -d ' '; }

echo "includes between game folders:            $(grep -rhoE '#include "game/[a-zA-Z]+/' game | count)"
echo "singleton look-ups (Instance()):          $(grep -rhoE '\bInstance\(\)' game app | count)"
echo "commands to the screens (core/Screens.h): $(grep -cE '^\s*virtual .*= 0;' game/core/Screens.h)"
echo "guards of the form if (x) x->:            $(grep -rhoE 'if \(([A-Za-z_][A-Za-z0-9_]*)\) \1->' game | count)"
echo "engine calls named FindObject(s)OfType:   $(grep -rhoE '\bFindObjects?OfType\b' engine game app platform | count)"
echo "engine calls named Instantiate:           $(grep -rhoE '\bInstantiate\b' engine game app platform | count)"

# The names a reference to each manager goes by: declarations of a pointer, reference or handle.
names() {
  grep -rhoE "$1(\s*\*|\s*&|>)\s*[A-Za-z_][A-Za-z0-9_]*\s*[;=,){]" game app |
    sed -E "s/^$1[ *&>]+([A-Za-z_0-9]+).*/\1/" | sort -u | tr '\n' ' '
}
echo "names of the game controller:             $(names GameManager)"
echo "names of the screen manager:              $(names UIManager)"

# Where settings keys are spelled: the keys file, files that both use the store and define text
# constants, and literal keys passed to the store.
keyfiles=$(grep -rlE 'constexpr const char\* [A-Z_]+ = "' game app platform |
  xargs grep -lE 'settings\(\)|SettingsStore|SettingsKeys' | sort -u | tr '\n' ' ')
literal=$(grep -rlE 'settings\(\)\.(Get|Set)[A-Za-z]*\("' game app platform | tr '\n' ' ')
echo "files spelling settings keys:             $keyfiles$literal"

# Pairs of engine folders that include each other.
pairs=""
for a in engine/*/; do
  a=$(basename "$a")
  for b in engine/*/; do
    b=$(basename "$b")
    [ "$a" \< "$b" ] || continue
    if grep -rqE "#include \"engine/$b/" "engine/$a" && grep -rqE "#include \"engine/$a/" "engine/$b"; then
      pairs="$pairs $a<->$b"
    fi
  done
done
echo "engine folders including each other:     $pairs"
