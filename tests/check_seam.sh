#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The seams of the code, checked in one pass over every include of src/:
#  - only src/platform includes SDL, and the core library holds no SDL symbol;
#  - shell/Game.h, the whole state of a run, is included by shell/ alone;
#  - no folder includes one above it, and folders on one floor do not include
#    each other (text may use scene's surfaces);
#  - the rules include nothing but themselves and the sheet facts: no machine,
#    no service, no page;
#  - pages never draw or play: they may not include the renderer, the glyph
#    drawing or the sound playback;
#  - every folder of src/ has its floor here: a new one fails the check until
#    it is given one, so that none escapes the rules above.
# Usage: check_seam.sh SOURCE_DIR [CORE_LIBRARY]
#        check_seam.sh --graph SOURCE_DIR   (the folders' includes, counted)
set -u
graph=0
if [ "${1:-}" = --graph ]; then
  graph=1
  shift
fi
root=${1:?source dir}
core=${2:-}
status=0

includes=$(cd "$root" && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' src tools --include='*.h' --include='*.cpp')

if [ "$graph" = 1 ]; then
  printf '%s\n' "$includes" | awk -F: '
    $1 ~ /^src\// {
      split($1, p, "/"); from = (p[3] == "" ? "main.cpp" : p[2])
      if (match($0, /"[a-z]+\//)) { to = substr($0, RSTART + 1, RLENGTH - 2); if (to != from) n[from " -> " to]++ }
    }
    END { for (e in n) printf "%-24s %3d\n", e, n[e] }' | sort
  exit 0
fi

# Floors, bottom up: the machine interface and the sheet facts, the rules, the
# services, the page interface, the pages, the shell. The front ends in
# platform/ (and main.cpp) stand on top of them all.
floors="sheets=1 machine=1 rules=2 scene=3 text=3 sound=3 coach=3 keep=3 page=4 game=5 lowscore=5 ui=5 shell=6"
top="platform"

unknown=""
for dir in "$root"/src/*/; do
  [ -d "$dir" ] || continue
  name=$(basename "$dir")
  case " $floors $top " in
    *" $name="* | *" $name "*) ;;
    *) unknown="${unknown}src/$name/: a folder the seam check does not know; give it its floor in tests/check_seam.sh"$'\n' ;;
  esac
done
if [ -n "$unknown" ]; then
  printf '%s' "$unknown"
  status=1
fi

problems=$(printf '%s\n' "$includes" | awk -F: -v floors="$floors" '
  BEGIN {
    n = split(floors, pairs, " ")
    for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); floor[kv[1]] = kv[2] + 0 }
    page["page"] = 1; page["game"] = 1; page["lowscore"] = 1; page["ui"] = 1
    drawing["scene/SceneRenderer.h"] = 1; drawing["text/GlyphDrawing.h"] = 1; drawing["sound/SoundPlayback.h"] = 1
  }
  {
    file = $1; line = $0
    sub(/^[^:]*:[0-9]+:/, "", line)
    split(file, p, "/")
    from = p[2]
    if (line ~ /[<"](SDL|SDL2\/)/) {
      if (!(p[1] == "src" && from == "platform")) print file ": SDL included outside src/platform: " line
      next
    }
    if (p[1] != "src" || !match(line, /"[^"]+"/)) next
    inc = substr(line, RSTART + 1, RLENGTH - 2)
    if (split(inc, q, "/") < 2) next  # a file of the same folder, or not ours
    to = q[1]
    if (inc == "shell/Game.h" && from != "shell") { print file ": includes shell/Game.h outside shell/"; next }
    if (!(from in floor) || !(to in floor) || to == from) next
    if (from == "rules" && to != "sheets") { print file ": the rules include " inc "; they take only the sheet facts"; next }
    if ((from in page) && (inc in drawing)) { print file ": a page includes " inc "; pages never draw or play"; next }
    if (floor[to] > floor[from]) { print file ": includes a higher floor: " inc; next }
    if (floor[to] == floor[from] && !(from == "text" && to == "scene")) print file ": includes a folder of its own floor: " inc
  }')
if [ -n "$problems" ]; then
  printf '%s\n' "$problems"
  status=1
fi

if [ -n "$core" ]; then
  if [ ! -f "$core" ]; then
    echo "no core library at $core"
    status=1
  else
    symbols=$(nm -C "$core" 2>/dev/null | grep -E '[[:space:]](SDL_|Mix_)[A-Za-z0-9_]*' | head -n 5)
    if [ -n "$symbols" ]; then
      echo "SDL symbols in the core library $core:"
      echo "$symbols"
      status=1
    fi
  fi
fi

[ "$status" = 0 ] && echo "seam ok"
exit "$status"
