#!/bin/sh
# checkExports.sh LIBRARY [ENTRY...]: the library's own exports are the entry points
# (startService and stopService when none are named); nothing of the library's insides,
# the generated code, Thrift's templates or the foundation is visible. The standard
# library's weak template symbols are left aside: every shared library carries those.
library="$1"
shift
[ $# -gt 0 ] || set -- startService stopService
symbols=$(nm -D --defined-only -C "$library" | awk '$2 ~ /^[TDBRVWu]$/ {$1=""; $2=""; sub(/^  /, ""); print}') ||
    exit 1
status=0
allowed="-vx -e _init -e _fini -e __bss_start -e _edata -e _end"
for wanted in "$@"; do
    printf '%s\n' "$symbols" | grep -qx "$wanted" || { echo "not exported: $wanted"; status=1; }
    allowed="$allowed -e $wanted"
done
# shellcheck disable=SC2086
others=$(printf '%s\n' "$symbols" | grep $allowed |
    grep -Ev '^((typeinfo|typeinfo name|vtable) for )?([^ (]+ )?(std::|__gnu_cxx::)' | grep -v '^$')
if [ -n "$others" ]; then
    echo "exported besides the entry points:"
    printf '%s\n' "$others" | head -20
    status=1
fi
exit $status
