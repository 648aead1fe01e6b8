#!/bin/sh
# checkInstalledTree.sh CMAKE BUILD_DIR TREE: installs the build into TREE; every installed
# program and library then finds all its libraries inside the tree or the system (none in
# the build folder), and the admin tool runs from it.
cmake=$1
build=$2
tree=$3
rm -rf "$tree"
"$cmake" --install "$build" --prefix "$tree" >/dev/null || { echo "install failed"; exit 1; }
status=0
for file in "$tree"/bin/* "$tree"/lib/*.so; do
    deps=$(env -u LD_LIBRARY_PATH ldd "$file") || { echo "ldd failed on $file"; status=1; continue; }
    if printf '%s\n' "$deps" | grep -q "not found"; then
        echo "$file misses a library:"; printf '%s\n' "$deps" | grep "not found"; status=1
    fi
    outside=$(printf '%s\n' "$deps" | grep -F "$build/" | grep -Fv "$tree/")
    if [ -n "$outside" ]; then
        echo "$file loads from the build folder:"; printf '%s\n' "$outside"; status=1
    fi
done
for wanted in bin/orvane-cloud-admin lib/libwin32.so lib/libntfs.so lib/libvaultine.so \
    lib/libcourivo.so lib/libtomrel.so share/orvane-desk/log4cpp.conf; do
    [ -e "$tree/$wanted" ] || { echo "not installed: $wanted"; status=1; }
done
mkdir -p "$tree/cloud"
"$tree/bin/orvane-cloud-admin" --cloud-dir "$tree/cloud" list >/dev/null ||
    { echo "the installed admin tool failed"; status=1; }
exit $status
