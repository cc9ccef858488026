#!/bin/bash
# The Debian packages: made by CPack and checked by lintian; the development package's headers
# and pkg-config files unpacked and checked as the installed ones are (check_public_headers.sh);
# then the program's package is installed with dpkg (or, without root or with a velmorin already
# installed, unpacked into a scratch root), the installed velmorin run under an Xvfb of its own
# to its first frame and Escape, and the package removed.
#   bash .ci/package_check.sh [BUILD_DIR]      (default build, as setup.sh leaves it)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
scratch=$(mktemp -d)
installed=""
cleanup() {
    [ -z "$installed" ] || dpkg --purge velmorin >/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; exit 1; }
program_deb=$(ls "$build"/velmorin_*.deb)

# Every finding but the pedantic ones fails; lintian warns against root but runs.
lintian --info "$build"/*.deb 2>&1 | grep -v 'running with root privileges' | tee "$scratch/lintian.txt" || true
if grep -q '^[EWX]:' "$scratch/lintian.txt"; then
    echo "package: lintian has findings" >&2
    exit 1
fi
echo "package: lintian has no findings on $(cd "$build" && ls ./*.deb | xargs)"

dpkg-deb -x "$(ls "$build"/libvelmorin-dev_*.deb)" "$scratch/dev"
bash .ci/check_public_headers.sh "$(dirname "$(find "$scratch/dev" -name velmorin.pc)")"

if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W -f='${Status}' velmorin 2>/dev/null | grep -q installed; then
    # Another dpkg or apt may hold the lock for a while.
    for _ in $(seq 30); do
        if dpkg --install "$program_deb" >"$scratch/dpkg.log" 2>&1; then
            installed=yes
            break
        fi
        grep -q lock "$scratch/dpkg.log" || { cat "$scratch/dpkg.log" >&2; installed=yes; exit 1; }
        sleep 2
    done
    [ -n "$installed" ] || { echo "package: dpkg stayed locked" >&2; exit 1; }
    program=$(dpkg -L velmorin | grep '/bin/velmorin$')
    echo "package: installed with dpkg -i as $program"
else
    dpkg-deb -x "$program_deb" "$scratch/root"
    program=$scratch/root/usr/bin/velmorin
    echo "package: unpacked into a scratch root as $program"
fi

# The real window's test of Escape, on the installed program: it waits for the first frame.
if ! VELMORIN_PROGRAM=$program "$build/test_app/tests/x11/program_window_tests" \
    --gtest_filter='Ways/ProgramEndingTest.EndsWithStatusZero/Escape' >"$scratch/run.log" 2>&1; then
    cat "$scratch/run.log" >&2
    exit 1
fi
echo "package: the installed velmorin showed its first frame and ended on Escape with status 0"

if [ -n "$installed" ]; then
    dpkg --purge velmorin >/dev/null
    installed=""
    [ ! -e "$program" ] || { echo "package: $program is still there after dpkg --purge" >&2; exit 1; }
    echo "package: removed again"
fi
