#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The seam check must catch what it is there for: each fault below is put into
# a copy of the sources (or a library of its own) and must fail the check,
# naming the file; the untouched copy must pass.
# Usage: seam_test.sh SOURCE_DIR
set -u
source_dir=${1:?source dir}
check="$source_dir/tests/check_seam.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fresh() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/tests"
  cp -r "$source_dir/src" "$source_dir/tools" "$work/tree/"
}

# expect_fault NAME FILE LINE: LINE added at the top of FILE must fail the check.
expect_fault() {
  fresh
  local file="$work/tree/$2"
  [ -f "$file" ] || { echo "FAIL $1: no $2 to put the fault in"; failures=$((failures + 1)); return; }
  { printf '%s\n' "$3"; cat "$file"; } > "$file.new" && mv "$file.new" "$file"
  local out
  if out=$(bash "$check" "$work/tree" 2>&1); then
    echo "FAIL $1: the check passed"; failures=$((failures + 1))
  elif ! grep -q "$2" <<< "$out"; then
    echo "FAIL $1: the check failed without naming $2: $out"; failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

fresh
if out=$(bash "$check" "$work/tree" 2>&1); then echo "ok   the sources as they are"; else
  echo "FAIL the sources as they are: $out"; failures=$((failures + 1)); fi

expect_fault "Game.h in the rules" src/rules/Rating.cpp '#include "shell/Game.h"'
expect_fault "Game.h in a page" src/game/BoardPage.cpp '#include "shell/Game.h"'
expect_fault "Game.h in the front end" src/platform/SdlFrontEnd.cpp '#include "shell/Game.h"'
expect_fault "a page in the rules" src/rules/Rules.cpp '#include "ui/ControlPanel.h"'
expect_fault "a service in the rules" src/rules/Rules.cpp '#include "text/GlyphQueue.h"'
expect_fault "the machine in the rules" src/rules/LowscoreCodec.cpp '#include "machine/Machine.h"'
expect_fault "a page that draws" src/ui/InfoPages.cpp '#include "scene/SceneRenderer.h"'
expect_fault "a page that plays" src/game/BoardPage.cpp '#include "sound/SoundPlayback.h"'
expect_fault "one page in another" src/ui/ModeMenu.cpp '#include "game/BoardPage.h"'
expect_fault "a service above its floor" src/scene/ObjectTable.cpp '#include "ui/PanelState.h"'
expect_fault "a page in a service" src/keep/SettingsFile.cpp '#include "ui/Settings.h"'
expect_fault "one service in another" src/keep/StatisticsStore.cpp '#include "coach/Coach.h"'
expect_fault "SDL in the core" src/game/BoardPage.cpp '#include <SDL.h>'
expect_fault "SDL in a tool" tools/replay/Replay.cpp '#include <SDL2/SDL.h>'

# A new folder of src/ the check does not know: its includes of a page would
# pass unseen, as would any include of it from below.
fresh
mkdir -p "$work/tree/src/gadget"
printf '// SPDX-License-Identifier: GPL-3.0-or-later\n#include "ui/ControlPanel.h"\n' > "$work/tree/src/gadget/Gadget.cpp"
printf '// SPDX-License-Identifier: GPL-3.0-or-later\n' > "$work/tree/src/gadget/Plain.h"
if out=$(bash "$check" "$work/tree" 2>&1); then
  echo "FAIL a folder the check does not know: the check passed"; failures=$((failures + 1))
elif ! grep -q "src/gadget/" <<< "$out"; then
  echo "FAIL a folder the check does not know: the check failed without naming src/gadget/: $out"; failures=$((failures + 1))
else
  echo "ok   a folder the check does not know"
fi

# An SDL symbol in the core library: an object that calls SDL_Init.
fresh
printf 'extern "C" int SDL_Init(unsigned);\nint Start() { return SDL_Init(0); }\n' > "$work/sdl.cpp"
if ! g++ -c "$work/sdl.cpp" -o "$work/sdl.o"; then
  echo "FAIL an SDL symbol in the core: cannot compile the fixture"; failures=$((failures + 1))
elif bash "$check" "$work/tree" "$work/sdl.o" > /dev/null 2>&1; then
  echo "FAIL an SDL symbol in the core: the check passed"; failures=$((failures + 1))
else
  echo "ok   an SDL symbol in the core"
fi
if bash "$check" "$work/tree" "$work/no-such-library.a" > /dev/null 2>&1; then
  echo "FAIL a missing core library: the check passed"; failures=$((failures + 1))
else
  echo "ok   a missing core library"
fi

[ "$failures" = 0 ]
