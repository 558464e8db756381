#!/usr/bin/env bash
# Builds the Debian package from a clone: installs what building it needs (scripts/deps.sh
# package: the game's build tools and libraries, dpkg-dev and file), builds the game in
# build/package and writes build/package/spookwick_<version>_<arch>.deb with cpack, whose path it
# prints last.
#   scripts/package.sh
# SPOOKWICK_JOBS sets how many compile jobs run at once (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
build=build/package
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPOOKWICK_BUILD_TESTS=OFF \
      -DSPOOKWICK_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" -j"${SPOOKWICK_JOBS:-$(nproc)}"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$build/spookwick_${version}_$(dpkg --print-architecture).deb"
rm -f "$deb"
# cpack's own account goes to a log. Where it refuses for want of a tool, the one line of
# cmake/PackageTools.cmake that says what to install is all that is shown (cpack's own lines
# around it would only mislead); any other failure shows the whole log.
if ! (cd "$build" && cpack -G DEB > cpack.log 2>&1); then
    if grep -q '^spookwick: ' "$build/cpack.log"; then
        grep '^spookwick: ' "$build/cpack.log" >&2
    else
        cat "$build/cpack.log" >&2
        echo "scripts/package.sh: cpack failed; no package written (its log: $build/cpack.log)" >&2
    fi
    exit 1
fi
[ -f "$deb" ] || { echo "scripts/package.sh: cpack did not write $deb" >&2; exit 1; }
# A package that does not name the Qt libraries installs and then cannot start.
if ! dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6'; then
    rm -f "$deb"
    echo "scripts/package.sh: the package's Depends lacks the Qt libraries; removed it" >&2
    exit 1
fi
realpath "$deb"
