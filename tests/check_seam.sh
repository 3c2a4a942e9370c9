#!/usr/bin/env bash
# The seams of the code, checked:
#  - only src/platform includes SDL, and the core library holds no SDL symbol;
#  - no folder of src/ includes one above it. The one header that pages include
#    from above is shell/Game.h, and only from the .cpp files of the pages'
#    folders (ui, game, lowscore).
# Usage: check_seam.sh SOURCE_DIR [CORE_LIBRARY]
set -u
root=${1:?source dir}
core=${2:-}
status=0

hits=$(grep -rn -E '#[[:space:]]*include[[:space:]]*[<"](SDL|SDL2/)' "$root/src" "$root/tools" --include='*.h' --include='*.cpp' \
  | grep -v "^$root/src/platform/")
if [ -n "$hits" ]; then
  echo "SDL included outside src/platform:"
  echo "$hits"
  status=1
fi

if [ -n "$core" ]; then
  symbols=$(nm -C "$core" 2>/dev/null | grep -E '[[:space:]](SDL_|Mix_)[A-Za-z0-9_]*' | head -n 5)
  if [ -n "$symbols" ]; then
    echo "SDL symbols in the core library $core:"
    echo "$symbols"
    status=1
  fi
fi

# Layers, top first; folders on one line are peers.
rank() {
  case "$1" in
    shell) echo 6 ;;
    ui) echo 5 ;;
    game|lowscore) echo 4 ;;
    text|scene|sound) echo 3 ;;
    machine) echo 2 ;;
    sheets) echo 1 ;;
    *) echo "" ;;
  esac
}
# Within the services: text draws on scene's surfaces; nothing else crosses.
service_allows() {
  [ "$1" = "$2" ] || { [ "$1" = text ] && [ "$2" = scene ]; }
}

while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}
  included=$(printf '%s' "$rest" | sed -E 's/.*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/')
  from=$(printf '%s' "${file#"$root/src/"}" | cut -d/ -f1)
  to=$(printf '%s' "$included" | cut -d/ -f1)
  [ "$included" = "$to" ] && continue  # a file of the same folder, or not ours
  rf=$(rank "$from")
  rt=$(rank "$to")
  [ -n "$rf" ] && [ -n "$rt" ] || continue
  bad=""
  if [ "$rt" -gt "$rf" ]; then
    bad="includes a higher layer"
    if [ "$included" = "shell/Game.h" ] && [[ "$file" == *.cpp ]] && [[ "$from" =~ ^(ui|game|lowscore)$ ]]; then
      bad=""
    fi
  elif [ "$rt" -eq "$rf" ] && [ "$rf" -eq 3 ] && ! service_allows "$from" "$to"; then
    bad="includes another service"
  fi
  if [ -n "$bad" ]; then
    echo "${file#"$root/"} $bad: $included"
    status=1
  fi
done < <(grep -rn -E '#[[:space:]]*include[[:space:]]*"' "$root/src" --include='*.h' --include='*.cpp' | grep -v "^$root/src/platform/" | grep -v "^$root/src/main.cpp" | sed -E 's/^([^:]+):[0-9]+:/\1:/')

[ "$status" = 0 ] && echo "seam ok"
exit "$status"
