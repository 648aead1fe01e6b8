#!/bin/sh
# checkExports.sh LIBRARY: the add-in's own exports are DllMain and the five Dll* entry
# points; nothing of the parts, the kit, the generated client or the foundation is
# visible. The standard library's weak template symbols are left aside.
symbols=$(nm -D --defined-only -C "$1" | awk '$2 ~ /^[TDBRVWu]$/ {$1=""; $2=""; sub(/^  /, ""); print}') ||
    exit 1
status=0
entries="DllMain DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer DllInstall"
for wanted in $entries; do
    printf '%s\n' "$symbols" | grep -qx "$wanted" || { echo "not exported: $wanted"; status=1; }
done
others=$(printf '%s\n' "$symbols" | grep -vx -e DllMain -e DllCanUnloadNow -e DllGetClassObject \
    -e DllRegisterServer -e DllUnregisterServer -e DllInstall -e _init -e _fini \
    -e __bss_start -e _edata -e _end |
    grep -Ev '^((typeinfo|typeinfo name|vtable) for )?([^ (]+ )?(std::|__gnu_cxx::)' | grep -v '^$')
if [ -n "$others" ]; then
    echo "exported besides the entry points:"
    printf '%s\n' "$others" | head -20
    status=1
fi
exit $status
