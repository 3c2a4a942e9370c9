#!/usr/bin/env bash
# Renders every generated picture enlarged beside a 1:1 copy, for review by eye.
#   tools/assets/contact_sheet.sh RUN_DIR OUT_DIR [SCALE]
# Key colours are shown as a checkerboard so transparent areas stand out.
set -euo pipefail
run=${1:?run folder holding res/}
out=${2:?folder for the PNG sheets}
scale=${3:-4}
mkdir -p "$out"
for bmp in "$run"/res/*/*.bmp; do
  name=$(basename "$bmp" .bmp)
  case "$(basename "$(dirname "$bmp")")" in
    schriftz) key='#FF00FF' ;;
    *) key='#000000' ;;
  esac
  w=$(identify -format '%w' "$bmp")
  h=$(identify -format '%h' "$bmp")
  tmp=$(mktemp -d)
  convert "$bmp" -transparent "$key" "$tmp/t.png"
  convert -size "${w}x${h}" pattern:checkerboard -fill '#303030' -colorize 60 "$tmp/bg.png"
  convert "$tmp/bg.png" "$tmp/t.png" -composite "$tmp/one.png"
  # Large pictures get a smaller enlargement so the sheet stays viewable.
  s=$scale
  if [ "$w" -ge 300 ]; then s=2; fi
  if [ "$w" -ge 700 ]; then s=1; fi
  convert "$tmp/one.png" -filter point -resize "$((w * s))x$((h * s))" "$tmp/big.png"
  convert "$tmp/big.png" \( "$tmp/one.png" -background "#202020" -gravity west -splice 8x0 \) -gravity north +append \
    "$out/$name.png"
  rm -rf "$tmp"
done
echo "sheets in $out"
