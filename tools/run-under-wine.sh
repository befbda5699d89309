#!/usr/bin/env bash
# Runs a Windows program of the Windows build under Wine: run-under-wine.sh <folder> <program> [args].
# The Wine prefix lives in <folder> (inside the build folder), made on first use: Wine's null
# display driver, so that the hidden windows JUCE's message loop needs exist without any X
# display; no crash dialog; the user's folders as real folders of the prefix, so that nothing
# a test writes reaches this machine's home folder.
set -euo pipefail
folder="$1"; shift
mkdir -p "$folder/home"
export WINEPREFIX="$folder/prefix" HOME="$folder/home" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix is the tests' own: they may write into its user profile.
export KOVRA_TEST_DISPOSABLE_PROFILE=1
unset DISPLAY WAYLAND_DISPLAY

if [ ! -f "$WINEPREFIX/.kovra-ready" ]; then
    exec 9> "$folder/prefix.lock"
    flock 9
    if [ ! -f "$WINEPREFIX/.kovra-ready" ]; then
        rm -rf "$WINEPREFIX"
        wineboot -i > "$folder/wineboot.log" 2>&1
        wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >> "$folder/wineboot.log" 2>&1
        wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d '' /f >> "$folder/wineboot.log" 2>&1
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >> "$folder/wineboot.log" 2>&1
        wineserver -w
        for link in "$WINEPREFIX"/drive_c/users/*/*; do
            if [ -L "$link" ]; then
                rm "$link"
                mkdir "$link"
            fi
        done
        touch "$WINEPREFIX/.kovra-ready"
    fi
    exec 9>&-
fi
exec wine "$@"
