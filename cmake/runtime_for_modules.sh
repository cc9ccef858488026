#!/bin/sh
# Writes OUT, the linker's options that keep in the program every symbol the backend modules take
# from it, those of the static libraries ARCHIVE... below the seam and of the C++ runtime, which
# the modules do not link (--undefined=SYMBOL each), and export those only (--dynamic-list of
# OUT.symbols): a table of every symbol would be read at each start.
#   sh runtime_for_modules.sh OUT COMPILER ARCHIVE... -- MODULE...
set -eu
out=$1 compiler=$2
shift 2
archives=""
while [ "$1" != -- ]; do archives="$archives $1"; shift; done
shift
# shellcheck disable=SC2086
nm -g --defined-only "$("$compiler" -print-file-name=libstdc++.a)" $archives 2>/dev/null |
    awk 'NF == 3 && $2 != "U" { print $3 }' | sort -u >"$out.offered"
nm -D --undefined-only "$@" | awk 'NF >= 2 { sub(/@.*/, "", $NF); print $NF }' | sort -u |
    comm -12 - "$out.offered" >"$out.taken"
rm -f "$out.offered"
{ echo "{"; sed 's/$/;/' "$out.taken"; echo "};"; } >"$out.symbols.new"
{ sed 's/^/--undefined=/' "$out.taken"; echo "--dynamic-list=$out.symbols"; } >"$out.new"
rm -f "$out.taken"
# Only a changed list relinks the program.
for file in "$out.symbols" "$out"; do
    if cmp -s "$file.new" "$file" 2>/dev/null; then rm -f "$file.new"; else mv "$file.new" "$file"; fi
done
