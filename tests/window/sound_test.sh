#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Real sound output, through SDL's disk audio driver: placing a colour plays
# its wave (non-silent samples appear in the mixed stream); after Ctrl + click
# has switched the sound off, placing the next colour adds nothing but
# silence: Ctrl held with a real left click reaches the game. Once nothing
# has sounded for a while the device sleeps (the stream stops), and so it does
# at once when the window loses the focus.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=1000
# The driver starts its file afresh whenever the device wakes; through a pipe
# whose reader appends, the stream is kept whole, each stretch after the last.
mkfifo "$WORK/audio.raw"
AUDIO="$WORK/audio.all"
: > "$AUDIO"
cat 0<> "$WORK/audio.raw" >> "$AUDIO" &
READER=$!
trap 'kill "$READER" 2> /dev/null; cleanup' EXIT
start_xvfb
start_game "$RUN_DIR" --clock "$CLOCK"
find_window
replay_shot "$WORK/idle.png" "tick 20"
poll 30 screen_shows "$WORK/idle.png" || fail "the idle board did not appear"

# sound_after OFFSET: the mixed stream holds a non-zero sample after OFFSET.
sound_after() { [ -n "$(tail -c +"$(( $1 + 1 ))" "$AUDIO" | tr -d '\0' | head -c 1)" ]; }
audio_size() { stat -c %s "$AUDIO"; }

sound_after 0 && fail "sound before anything was played"

# START, held until the game runs.
start_script=("tick 20" "move 241 43" "tick 2" "down left" "tick 2")
replay_shot "$WORK/held.png" "${start_script[@]}"
pointer 241 43
xdotool mousedown 1
poll 20 screen_shows "$WORK/held.png" || { xdotool mouseup 1; fail "holding START did not start the game"; }
xdotool mouseup 1

# The first colour, picked (held until the game has seen it) and swept over
# the first cell: its wave sounds.
replay_shot "$WORK/picked.png" "${start_script[@]}" "click" "up left" "move 255 485" "tick 1" "down left" "tick 1"
mark=$(audio_size)
pointer 255 485
xdotool mousedown 1
poll 20 screen_shows "$WORK/picked.png" || { xdotool mouseup 1; fail "the first colour was not picked (see $WORK/now.png, $WORK/picked.png)"; }
pointer 183 250
poll 20 sound_after "$mark" || { xdotool mouseup 1; fail "placing a colour made no sound"; }
xdotool mouseup 1

# Ctrl + click switches the sound off; once the wave has ended the stream is
# silent, and the next colour placed stays silent.
xdotool windowfocus --sync "$WINDOW"  # keys go to the focused window; there is no window manager
pointer 400 160
xdotool keydown ctrl click 1 keyup ctrl
after_off() { local m; m=$(audio_size); sleep 0.5; ! sound_after "$m"; }
poll 20 after_off || fail "the stream did not fall silent"
mark=$(audio_size)
replay_shot "$WORK/second.png" "${start_script[@]}" "click" "up left" "move 255 485" "tick 1" "down left" "tick 1" \
    "move 183 250" "tick 1" "up left" "click" "move 400 160" "tick 1" "down left ctrl" "click" "up left" "tick 1" \
    "move 255 485" "tick 1" "down left" "tick 1" "move 183 300" "tick 1" "up left" "click" "tick 1"
replay_shot "$WORK/picked2.png" "${start_script[@]}" "click" "up left" "move 255 485" "tick 1" "down left" "tick 1" \
    "move 183 250" "tick 1" "up left" "click" "move 400 160" "tick 1" "down left ctrl" "click" "up left" "tick 1" \
    "move 255 485" "tick 1" "down left" "tick 1"
pointer 255 485
xdotool mousedown 1
poll 20 screen_shows "$WORK/picked2.png" || { xdotool mouseup 1; fail "the second pick differs from the replay (see $WORK/now.png, $WORK/picked2.png)"; }
pointer 183 300
xdotool mouseup 1
poll 20 screen_shows "$WORK/second.png" || fail "the second colour was not placed as in the replay (see $WORK/now.png, $WORK/second.png)"
# The wave would have started in the tick that showed the colour; give the mixer 1 s to write it.
sleep 1
sound_after "$mark" && fail "a colour placed with the sound switched off was heard"

# Nothing sounds: the device goes to sleep and the stream stops growing.
stopped() { local m; m=$(audio_size); sleep 0.5; [ "$(audio_size)" = "$m" ]; }
poll 20 stopped || fail "the sound device did not go to sleep after the silence"
# Sound on again; the third colour wakes the device and is heard.
pointer 400 160
xdotool keydown ctrl click 1 keyup ctrl
mark=$(audio_size)
pointer 255 485
xdotool mousedown 1
sleep 0.3
pointer 183 348
poll 20 sound_after "$mark" || { import -window root "$WORK/third.png"; xdotool mouseup 1; fail "the sound device did not wake for the next wave"; }
xdotool mouseup 1
# The focus goes elsewhere: the device sleeps at once, long before its rest.
ROOT=$(xwininfo -root | awk '/Window id:/ {print $4}')
xdotool windowfocus "$ROOT"
poll 3 stopped || fail "the sound device kept running without the focus"
xdotool windowfocus --sync "$WINDOW"

close_window
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "status $GAME_STATUS after the window was closed"
echo "sound window test passed"
