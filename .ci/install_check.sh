#!/bin/bash
# The library as another project gets it: `cmake --install` into a scratch prefix, every
# installed header compiled on its own, the consumer in examples/consumer built against that
# prefix (never the build tree) and run, and its check built again through pkg-config alone.
#   bash .ci/install_check.sh [BUILD_DIR]      (default build, as setup.sh leaves it)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
jobs=$(nproc 2>/dev/null || echo 2)

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || { cat "$scratch/install.log" >&2; exit 1; }
export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name velmorin.pc)")

# Each header by itself, with no flags but those pkg-config gives its users.
find "$prefix/include/velmorin" -name '*.h' | sort >"$scratch/headers"
# shellcheck disable=SC2046 # the flags are words
xargs -P "$jobs" -I '{}' g++ -fsyntax-only $(pkg-config --cflags velmorin velmorin-x11) -include '{}' -x c++ /dev/null \
    <"$scratch/headers"
echo "install: $(wc -l <"$scratch/headers") installed headers compile on their own"

cmake -S examples/consumer -B "$scratch/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON >"$scratch/consumer.log" || { cat "$scratch/consumer.log" >&2; exit 1; }
found=$(sed -n 's/^Velmorin_DIR:PATH=//p' "$scratch/consumer/CMakeCache.txt")
case "$found" in
"$prefix"/*) ;;
*) echo "install: the consumer found Velmorin in $found, not in the scratch prefix" >&2; exit 1 ;;
esac
cmake --build "$scratch/consumer" -j "$jobs" >>"$scratch/consumer.log" || { cat "$scratch/consumer.log" >&2; exit 1; }
"$scratch/consumer/voltage_check"

# The same check built without CMake: the resource compiler and pkg-config by hand.
consumer=examples/consumer
"$prefix/libexec/velmorin/velmorin-resource-compiler" -I "$prefix/include/velmorin" -I $consumer \
    -o "$scratch/voltage_resources.cpp" $consumer/voltage.rc
# shellcheck disable=SC2046
g++ -I $consumer $consumer/voltage_check.cpp $consumer/voltage_dlg.cpp "$scratch/voltage_resources.cpp" \
    $(pkg-config --cflags --libs velmorin-testing velmorin) -o "$scratch/voltage_check_by_pkg_config"
shown=$("$scratch/voltage_check_by_pkg_config")
echo "install: built through pkg-config alone, $shown"
