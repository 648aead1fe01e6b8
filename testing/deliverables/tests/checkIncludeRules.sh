#!/bin/sh
# checkIncludeRules.sh COMPILER CASE...: each CASE is
# "target:allowed header:forbidden header:include dirs joined by |". The allowed header
# must preprocess with the target's include folders, the forbidden one must not be found.
compiler=$1
shift
status=0
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
for case in "$@"; do
    target=${case%%:*}; rest=${case#*:}
    allowed=${rest%%:*}; rest=${rest#*:}
    forbidden=${rest%%:*}; dirs=${rest#*:}
    flags=$(printf '%s' "$dirs" | tr '|' '\n' | sed 's/^/-I/' | tr '\n' ' ')
    printf '#include "%s"\n' "$allowed" > "$probe/allowed.cpp"
    printf '#include "%s"\n' "$forbidden" > "$probe/forbidden.cpp"
    # shellcheck disable=SC2086
    if ! "$compiler" -std=c++17 -E $flags "$probe/allowed.cpp" -o /dev/null 2>"$probe/err"; then
        echo "$target cannot include $allowed:"; cat "$probe/err"; status=1
    fi
    # shellcheck disable=SC2086
    if "$compiler" -std=c++17 -E $flags "$probe/forbidden.cpp" -o /dev/null 2>"$probe/err"; then
        echo "$target can include $forbidden"; status=1
    elif ! grep -q "$forbidden" "$probe/err"; then
        echo "$target: $forbidden failed for another reason:"; cat "$probe/err"; status=1
    fi
done
exit $status
