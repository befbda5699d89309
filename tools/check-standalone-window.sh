#!/usr/bin/env bash
# Opens the Standalone synth on a virtual X display, with a window manager as a desktop has
# one and with no sound card, and checks that its "Kovra" window appears and can be grabbed
# (<output folder>/kovra-window.xwd). Then, clicking as a user does, it grabs the BANKS page
# and its store dialog at zoom 1 and, opened again, at zoom 2 (banks-zoomN.xwd, store-zoomN.xwd).
#
# Usage: tools/check-standalone-window.sh <Standalone binary> <output folder>
set -euo pipefail

app=$1
out=$2
for tool in Xvfb twm xwininfo xwd xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/install-deps.sh"; exit 1; }
done
mkdir -p "$out"
rm -f "$out"/*.xwd
# The editor's size at zoom 1.
editor_width=866
editor_height=758

# The Standalone keeps its own settings below HOME: a fresh one, and nothing of the user's.
scratch=$(mktemp -d)
xvfb_pid=""
twm_pid=""
app_pid=""
# Only the processes started here, by their ids: the synth at once, then the window manager
# and the display, which remove their own files on the way out.
cleanup() {
    [ -z "$app_pid" ] || kill -KILL "$app_pid" 2>/dev/null || true
    [ -z "$twm_pid" ] || kill "$twm_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# A free display well above 0: JUCE programs without DISPLAY (the headless tests running
# beside this one) open ":0.0", and must not find this server there. Xvfb writes the number
# once it is ready, or ends when the display is taken.
display=""
for n in $(seq 90 189); do
    : >"$scratch/display"
    Xvfb ":$n" -displayfd 3 -screen 0 2048x1800x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -s "$scratch/display" ]; then
        display=$n
        break
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
[ -n "$display" ] || { echo "Xvfb did not start:"; cat "$scratch/xvfb.log"; exit 1; }
export DISPLAY=":$display"
export HOME="$scratch"

# Without a window manager the atoms JUCE's windows look up do not exist.
twm >"$scratch/twm.log" 2>&1 &
twm_pid=$!
# Starts the synth and waits for its window: window and info describe it.
open_window() {
    "$app" >"$scratch/app.log" 2>&1 &
    app_pid=$!
    window=""
    for _ in $(seq 200); do
        kill -0 "$app_pid" 2>/dev/null || { echo "the Standalone exited:"; cat "$scratch/app.log"; exit 1; }
        # The window named "Kovra" sits inside the window manager's frame.
        id=$(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Kovra": .*/\1/p' | head -n1)
        if [ -n "$id" ] && info=$(xwininfo -id "$id" 2>/dev/null) && grep -q 'Map State: IsViewable' <<<"$info"; then
            window=$id
            break
        fi
        sleep 0.1
    done
    [ -n "$window" ] || { echo "no \"Kovra\" window appeared:"; cat "$scratch/app.log"; exit 1; }
    width=$(sed -n 's/^ *Width: //p' <<<"$info")
    height=$(sed -n 's/^ *Height: //p' <<<"$info")
}

close_window() {
    kill -KILL "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}

grab() {
    xwd -id "$window" -out "$out/$1"
    [ -s "$out/$1" ] || { echo "the window could not be grabbed"; exit 1; }
    echo "grabbed into $out/$1"
}

open_window
echo "\"Kovra\" window $window, $width x $height"
# The window holds the editor and the Standalone's own bar.
[ "$width" -ge "$editor_width" ] && [ "$height" -ge "$editor_height" ] || { echo "the window is smaller than the editor"; exit 1; }

sleep 1  # the first paint
grab kovra-window.xwd

# The library page and the store dialog, at zoom 1 and 2. The editor fills the window below
# the Standalone's bar, inside its border; a point of the editor is clicked where the window
# shows it.
click_editor() {
    local border=$(( (width - editor_width * zoom) / 2 ))
    local top=$(( height - editor_height * zoom - border ))
    xdotool mousemove --window "$window" $(( border + $1 * zoom )) $(( top + $2 * zoom )) click 1
    sleep 1
}
for zoom in 1 2; do
    if [ "$zoom" -ne 1 ]; then
        close_window
        mkdir -p "$HOME/.config/Kovra"
        printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="zoomFactor" val="%s"/>\n</PROPERTIES>\n' \
            "$zoom" >"$HOME/.config/Kovra/Kovra.xml"
        open_window
        [ "$width" -ge $(( editor_width * zoom )) ] || { echo "the window at zoom $zoom is $width wide"; exit 1; }
        sleep 1
    fi
    click_editor 769 69    # the BANKS tab
    grab "banks-zoom$zoom.xwd"
    click_editor 777 272   # STORE...
    grab "store-zoom$zoom.xwd"
done
