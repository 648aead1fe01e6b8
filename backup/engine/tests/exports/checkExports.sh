#!/bin/sh
# checkExports.sh LIBRARY LINK_CHECK: the library exports the engine's and the storage
# classes' entry points and hides the foundation and the engine's internal classes; the
# link-check program, linked against the library alone, loads with every symbol bound.
library=$1
program=$2
status=0
symbols=$(nm -D --defined-only -C "$library") || exit 1

for wanted in 'VaultineMgr::getInstance(UserContext\*)' 'VaultineMgr::releaseInstance()' \
    'VaultineMgr::instance_' 'vtable for VaultineMgr' 'typeinfo for VaultineMgr' \
    'VaultineDbMgr::getInstance(UserContext\*)' 'VaultineTaskDbImpl::' 'VaultineLocalDbImpl::' \
    'CppSQLite3DB::open(char const\*)' 'typeinfo for CppSQLite3Exception'; do
    if ! printf '%s\n' "$symbols" | grep -q " $wanted"; then
        echo "not exported: $wanted"
        status=1
    fi
done

for unwanted in 'CLogAssist' 'TraceObject' 'VaultineMgrImpl' 'VaultineScanImpl' \
    'VaultineProcessImpl' 'VaultineLocalFileImpl' 'BackupTransNotify'; do
    # The class's own members, vtable or typeinfo (library templates merely naming it,
    # such as a thread's start routine, are the standard library's weak symbols).
    pattern=" (vtable for |typeinfo for |typeinfo name for )?$unwanted(::|\$)"
    if printf '%s\n' "$symbols" | grep -Eq "$pattern"; then
        echo "exported but internal: $unwanted"
        printf '%s\n' "$symbols" | grep -E "$pattern" | head -3
        status=1
    fi
done

LD_BIND_NOW=1 "$program" || { echo "link check failed: $?"; status=1; }
exit $status
