#!/usr/bin/env bash
# Usage: shipped_files.sh DIST STAGE
# What ships is what was tested, and it needs nothing but Windows.
set -euo pipefail
export LC_ALL=C
dist=$1 stage=$2

expect() {
    [[ $2 == "$3" ]] || {
        echo "$1: expected '$3', found '$2'"
        exit 1
    }
}

expect files "$(ls "$dist" | xargs)" "kvocommunicationstreamapi_msg.dll qe_audiovisual_impl.dll \
qe_audiovisual_lib.dll qe_framework_libps.dll qe_server_msg.dll qe_utility_lib.dll"
for file in "$dist"/*; do
    cmp "$file" "$stage/${file##*/}"
done

headers=$(i686-w64-mingw32-objdump -p "$dist/qe_audiovisual_impl.dll")
expect format "$(sed -n 's/.*file format //p' <<<"$headers")" pei-i386
expect exports "$(sed -n '/Ordinal\/Name Pointer\] Table/,/^$/s/.*[0-9]\] //p' <<<"$headers" | xargs)" \
    "DllCanUnloadNow DllGetClassObject"
expect "imports from outside Windows" "$(sed -n 's/.*DLL Name: //p' <<<"$headers" |
    grep -viE '^(advapi32|kernel32|msvcrt|ole32|oleaut32|shell32|shlwapi|user32|version)\.dll$' || true)" ""
