#!/bin/sh
# checkNoStandInCopy.sh LIBRARY...: none of the libraries defines the stand-ins' process
# state itself (in its dynamic or its full symbol table); each uses the one shared copy.
status=0
for library in "$@"; do
    symbols=$(nm --defined-only -C "$library" 2>/dev/null; nm -D --defined-only -C "$library") || exit 1
    for state in 'win32::DriveTable::instance()' 'win32::currentClock()' \
        'vtable for win32::FileObject' 'ntfs::mountedVolume(wchar_t)'; do
        if printf '%s\n' "$symbols" | grep -Fq " $state"; then
            echo "$(basename "$library") has its own copy of $state"
            status=1
        fi
    done
done
exit $status
