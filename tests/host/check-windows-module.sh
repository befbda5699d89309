#!/usr/bin/env bash
# The Windows VST 3 module exports the VST 3 entry points and imports only DLLs that every
# Windows has: the compiler's runtime is linked in, so the bundle runs on a machine with
# nothing else installed.
#   check-windows-module.sh <objdump> <Kovra.vst3/Contents/x86_64-win/Kovra.vst3>
set -euo pipefail
objdump="$1"
module="$2"
headers="$("$objdump" -p "$module")"

status=0
for entry in GetPluginFactory InitDll ExitDll; do
    if ! grep -Eq "^[[:space:]]*\[ *[0-9]+\] $entry\$" <<< "$headers"; then
        echo "not exported: $entry" >&2
        status=1
    fi
done

system_dlls=" advapi32 comdlg32 dxgi gdi32 imm32 kernel32 msvcrt ole32 oleaut32 shell32 shlwapi user32 "
system_dlls+="version wininet winmm ws2_32 wsock32 "
imports="$(sed -n 's/^[[:space:]]*DLL Name: //p' <<< "$headers")"
if [ -z "$imports" ]; then
    echo "no import table read from $module" >&2
    status=1
fi
for dll in $imports; do
    name="$(tr 'A-Z' 'a-z' <<< "${dll%.*}")"
    if [[ "$system_dlls" != *" $name "* ]]; then
        echo "imports a DLL that is no part of Windows: $dll" >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "exports GetPluginFactory, InitDll, ExitDll; imports only:" $imports
exit $status
