#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it with the root's .clang-format,
# and names each such file. `clang-format --dry-run FILE` shows where a file differs; `-i` fixes it.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check_format: clang-format is not installed" >&2; exit 2; }
# Otherwise a .clang-format it cannot read would make every file look different.
clang-format --dump-config >/dev/null || { echo "check_format: clang-format cannot read .clang-format" >&2; exit 2; }

mapfile -t files < <(git ls-files '*.cpp' '*.h')
# One clang-format a file, several at once, so that the files that differ can be named.
mapfile -t differing < <(printf '%s\0' "${files[@]}" | xargs -0 -n 8 -P 8 sh -c \
    'for f; do clang-format --dry-run --Werror "$f" 2>/dev/null || echo "$f"; done' sh | sort)

if [ ${#differing[@]} -gt 0 ]; then
    printf '%s\n' "${differing[@]}"
    echo "check_format: ${#differing[@]} of ${#files[@]} C++ files differ from .clang-format"
    exit 1
fi
echo "check_format: all ${#files[@]} C++ files follow .clang-format"
