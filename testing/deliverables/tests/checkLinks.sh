#!/bin/sh
# checkLinks.sh CASE...: each CASE is "FILE|NEEDS|NEVER", NEEDS and NEVER comma-separated
# library file names. FILE's dynamic section must name every library of NEEDS and none of
# NEVER: the desktop program loads Vaultine and Courivo, Courivo loads Vaultine, and the
# add-in reaches Courivo over its socket only.
status=0
for case in "$@"; do
    file=${case%%|*}
    rest=${case#*|}
    needs=${rest%%|*}
    never=${rest#*|}
    needed=$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p') || exit 1
    name=$(basename "$file")
    for library in $(printf '%s' "$needs" | tr ',' ' '); do
        printf '%s\n' "$needed" | grep -Fxq "$library" || { echo "$name does not load $library"; status=1; }
    done
    for library in $(printf '%s' "$never" | tr ',' ' '); do
        printf '%s\n' "$needed" | grep -Fxq "$library" && { echo "$name loads $library"; status=1; }
    done
done
exit $status
