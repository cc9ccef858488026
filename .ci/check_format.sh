#!/bin/bash
# Fails when a C++ file of the tree does not follow .clang-format, and names the files to run
# `clang-format -i` on.
set -uo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed (sh setup.sh test installs it)"; exit 1; }
unformatted=$(git ls-files -z -- '*.h' '*.cpp' | xargs -0 -n 50 clang-format --dry-run -Werror 2>&1 |
    sed -n 's/^\([^: ]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
    echo "Not formatted by .clang-format (clang-format -i FILE):"
    printf '  %s\n' $unformatted
    exit 1
fi
echo "Every C++ file follows .clang-format."
