#!/bin/bash
# The API reference: Doxygen over the public headers (the docs target). Every public member
# must have its reference comment: Doxygen's warnings (an undocumented member, a comment that
# names what is not there) fail the build of the reference, and are printed here; an enum's
# value without one, of which Doxygen says nothing, fails docs/undocumented_values.py.
#   bash .ci/check_docs.sh [BUILD_DIR]      (default build, as setup.sh leaves it)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Configured again, so a Doxygen installed since the build was first configured is found.
cmake "$build" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
targets=$(cmake --build "$build" --target help 2>/dev/null || true)
if ! grep -qx '\.\.\. docs' <<<"$targets"; then
    echo "docs: no docs target in $build: Doxygen or Python 3 is missing (sh setup.sh test installs both)" >&2
    exit 1
fi
if ! cmake --build "$build" --target docs >"$log" 2>&1; then
    grep -E '(warning|error):' "$log" | sort -u >&2 || cat "$log" >&2
    echo "docs: the API reference has undocumented or wrongly documented members (above)" >&2
    exit 1
fi
python3 docs/undocumented_values.py "$build/docs/xml" ||
    { echo "docs: the enumerators above have no reference comment" >&2; exit 1; }
echo "docs: every public member is documented; the reference is in $build/docs/html/index.html"
