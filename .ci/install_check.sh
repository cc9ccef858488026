#!/bin/bash
# The library as another project gets it: `cmake --install` into a scratch prefix, every
# installed header compiled on its own and kept from the packages behind the library
# (check_public_headers.sh), the consumer in examples/consumer built against that prefix (never
# the build tree), with no include folder but the prefix's and its own, and run, and its check
# built again through pkg-config alone.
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

bash .ci/check_public_headers.sh "$PKG_CONFIG_PATH"

cmake -S examples/consumer -B "$scratch/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$scratch/consumer.log" || { cat "$scratch/consumer.log" >&2; exit 1; }
found=$(sed -n 's/^Velmorin_DIR:PATH=//p' "$scratch/consumer/CMakeCache.txt")
case "$found" in
"$prefix"/*) ;;
*) echo "install: the consumer found Velmorin in $found, not in the scratch prefix" >&2; exit 1 ;;
esac
cmake --build "$scratch/consumer" -j "$jobs" >>"$scratch/consumer.log" || { cat "$scratch/consumer.log" >&2; exit 1; }
"$scratch/consumer/voltage_check"
# What Velmorin's CMake package puts on the consumer's include path: its own folder only.
consumer_source=$(realpath examples/consumer)
grep -oE -- '-(I|isystem )[^ "]+' "$scratch/consumer/compile_commands.json" | sed -E 's/^-(I|isystem )//' |
    sort -u >"$scratch/consumer_includes"
if grep -vE "^($prefix|$consumer_source|$scratch/consumer)(/|\$)" "$scratch/consumer_includes" >&2; then
    echo "install: Velmorin's CMake targets put those folders on the consumer's include path" >&2
    exit 1
fi
echo "install: the consumer's include path: $(sed "s|^$scratch|<scratch>|" "$scratch/consumer_includes" | xargs)"

# The same check built without CMake: the resource compiler and pkg-config by hand.
consumer=examples/consumer
"$prefix/libexec/velmorin/velmorin-resource-compiler" -I "$prefix/include/velmorin" -I $consumer \
    -o "$scratch/voltage_resources.cpp" $consumer/voltage.rc
# shellcheck disable=SC2046
g++ -I $consumer $consumer/voltage_check.cpp $consumer/voltage_dlg.cpp "$scratch/voltage_resources.cpp" \
    $(pkg-config --cflags --libs velmorin-testing velmorin) -o "$scratch/voltage_check_by_pkg_config"
shown=$("$scratch/voltage_check_by_pkg_config")
echo "install: built through pkg-config alone, $shown"
