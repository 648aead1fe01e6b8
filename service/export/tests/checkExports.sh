#!/bin/sh
# checkExports.sh LIBRARY: the library's own exports are startService and stopService;
# nothing of the service, the generated code, Thrift's templates or the foundation is
# visible. The standard library's weak template symbols are left aside: every shared
# library carries those.
symbols=$(nm -D --defined-only -C "$1" | awk '$2 ~ /^[TDBRVWu]$/ {$1=""; $2=""; sub(/^  /, ""); print}') ||
    exit 1
status=0
for wanted in startService stopService; do
    printf '%s\n' "$symbols" | grep -qx "$wanted" || { echo "not exported: $wanted"; status=1; }
done
others=$(printf '%s\n' "$symbols" | grep -vx -e startService -e stopService -e _init -e _fini \
    -e __bss_start -e _edata -e _end |
    grep -Ev '^((typeinfo|typeinfo name|vtable) for )?([^ (]+ )?(std::|__gnu_cxx::)' | grep -v '^$')
if [ -n "$others" ]; then
    echo "exported besides the entry points:"
    printf '%s\n' "$others" | head -20
    status=1
fi
exit $status
