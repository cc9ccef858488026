#!/bin/bash
# The API reference: Doxygen over the public headers (the docs target). Every public member
# must have its reference comment: Doxygen's warnings (an undocumented member, a comment that
# names what is not there) fail the build of the reference, and are printed here.
#   bash .ci/check_docs.sh [BUILD_DIR]      (default build, as setup.sh leaves it)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake --build "$build" --target docs >"$log" 2>&1; then
    grep -E '(warning|error):' "$log" | sort -u >&2 || cat "$log" >&2
    echo "docs: the API reference has undocumented or wrongly documented members (above)" >&2
    exit 1
fi
echo "docs: every public member is documented; the reference is in $build/docs/html/index.html"
