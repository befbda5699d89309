#!/usr/bin/env bash
# The Windows build's instance, run under Wine, keeps its files in the Wine prefix's own user
# folders, AppData\Roaming and Documents: seen from this side of Wine, not through the
# Windows calls the plug-in itself makes.
#   check-user-folders-under-wine.sh <wine folder> <kovra_processor_tests.exe>
set -euo pipefail
wine_folder="$1"
tests="$2"
runner="$(dirname "$0")/../../tools/run-under-wine.sh"

"$runner" "$wine_folder" "$tests" --gtest_list_tests > /dev/null  # makes the prefix when there is none
profile="$wine_folder/prefix/drive_c/users/$(id -un)"
rm -rf "$profile/AppData/Roaming/Kovra" "$profile/Documents/Kovra"
"$runner" "$wine_folder" "$tests" --gtest_filter='UserFolders.*' --gtest_brief=1

for file in "$profile/AppData/Roaming/Kovra/Kovra.xml" "$profile/Documents/Kovra/Factory/Kovra Bank A.kvb"; do
    if [ ! -f "$file" ] || [ -n "$(find "$profile" -maxdepth 2 -type l)" ]; then
        echo "missing from the Wine prefix's own folders: $file" >&2
        exit 1
    fi
done
echo "settings and library in the Wine prefix's AppData and Documents"
