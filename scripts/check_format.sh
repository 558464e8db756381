#!/usr/bin/env bash
# Checks that every C++ source git tracks is laid out as .clang-format says, and names the ones
# that are not with the command that fixes them. The layout depends on clang-format's version, so
# only the version the style was applied with (Debian 12's, 14) decides; another version skips.
#   scripts/check_format.sh [repository folder]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
if ! command -v clang-format > /dev/null; then
    echo "clang-format is not installed (Debian package clang-format)" >&2
    exit 77
fi
major=$(clang-format --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [ "$major" != 14 ]; then
    echo "clang-format $major is not the version the style was applied with (14): skipped" >&2
    exit 77
fi
if ! git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    echo "not a git checkout: the sources to check are the ones git tracks" >&2
    exit 77
fi
unformatted=()
while IFS= read -r -d '' f; do
    clang-format --dry-run --Werror "$f" > /dev/null 2>&1 || unformatted+=("$f")
done < <(git ls-files -z -- '*.cpp' '*.h' '*.c')
[ ${#unformatted[@]} -eq 0 ] && exit 0
printf 'not in the house style: %s\n' "${unformatted[@]}" >&2
echo "fix with: clang-format -i <file>... (clang-format 14)" >&2
exit 1
