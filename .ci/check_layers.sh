#!/bin/bash
# Fails when an #include "..." goes against the layers of ARCHITECTURE.md.
#
# Each file belongs to the longest folder of the table below that holds it; it may include its
# own folder's headers and those of the folders (or single files) its row lists. A file under a tests/ folder may
# also use platform/testing and the backends (tests run on them). A backend reaches into
# platform/window_system only for the seam's headers (SEAM). Adding a folder: add its row.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder                      may use
LAYERS='
platform/text
platform/threading
platform/paint                platform/threading platform/text
platform/window_system        platform/paint platform/text
platform/controls             platform/window_system platform/paint platform/text
platform/framework            platform/controls platform/window_system platform/paint platform/text
platform/backends/headless    SEAM platform/paint platform/threading platform/text
platform/backends/x11         SEAM platform/paint platform/threading platform/text
platform/backends/wayland     SEAM platform/paint platform/threading platform/text
platform/backends/terminal    SEAM platform/paint platform/threading platform/text
platform/accessibility        platform/window_system
platform/testing              platform/backends/headless platform/framework platform/controls platform/window_system platform/paint platform/text
resources                     platform/window_system platform/text
spin_control                  resources/resource.h platform/framework platform/controls platform/window_system platform/paint platform/text
test_app                      spin_control resources platform/accessibility platform/backends platform/framework platform/controls platform/window_system platform/paint platform/text
bench                         spin_control test_app resources platform/testing platform/framework platform/controls platform/window_system platform/paint platform/text
fuzz                          spin_control resources platform/testing platform/framework platform/controls platform/window_system platform/paint platform/text
packaging                     platform/paint platform/text
examples                      spin_control platform/testing platform/backends platform/framework platform/controls platform/window_system platform/paint platform/text
'
# What of platform/window_system a backend may include: the seam.
SEAM='backend.h virtual_keys.h clock.h click_counter.h event_queue.h platform_assert.h'

# Every quoted include, resolved as the compiler would: beside the file, then from platform/,
# then from the top. Includes of files that are not in the tree (generated ones) are left alone.
files=$(git ls-files -- '*.h' '*.cpp')
{
    printf '%s\n' "$files" | sed 's/^/file\t/'
    printf '%s\n' "$files" | tr '\n' '\0' | xargs -0 grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
        sed 's/^\([^:]*\):\([0-9]*\):[^"]*"\([^"]*\)".*/include\t\1\t\2\t\3/' || true
} | awk -F'\t' -v layers="$LAYERS" -v seam="$SEAM" '
    BEGIN {
        count = split(layers, rows, "\n")
        for (i = 1; i <= count; ++i) {
            n = split(rows[i], words, " ")
            if (n == 0) continue
            folders[words[1]] = 1
            uses[words[1]] = ""
            for (j = 2; j <= n; ++j) uses[words[1]] = uses[words[1]] " " words[j]
        }
        split(seam, seamFiles, " ")
        for (i in seamFiles) isSeam[seamFiles[i]] = 1
    }
    # The longest folder of the table that holds the path; "" when none does.
    function layerOf(path,    best, folder) {
        best = ""
        for (folder in folders)
            if ((path == folder || index(path, folder "/") == 1) && length(folder) > length(best)) best = folder
        return best
    }
    function under(folder, parent) { return folder == parent || index(folder, parent "/") == 1 }
    function permitted(from, to, file, target,    list, n, i, base) {
        if (from == to) return 1
        n = split(uses[from], list, " ")
        base = target; sub(/.*\//, "", base)
        for (i = 1; i <= n; ++i) {
            if (list[i] == "SEAM" && to == "platform/window_system" && (base in isSeam)) return 1
            if (list[i] != "SEAM" && (under(to, list[i]) || target == list[i])) return 1
        }
        if (file ~ /(^|\/)tests\// && (under(to, "platform/testing") || under(to, "platform/backends"))) return 1
        return 0
    }
    # A path with "dir/../" and "./" parts folded.
    function normal(path,    parts, n, i, out, k) {
        n = split(path, parts, "/"); k = 0
        for (i = 1; i <= n; ++i) {
            if (parts[i] == "." || parts[i] == "") continue
            if (parts[i] == ".." && k > 0) { --k; continue }
            out[++k] = parts[i]
        }
        path = ""
        for (i = 1; i <= k; ++i) path = path (i > 1 ? "/" : "") out[i]
        return path
    }
    $1 == "file" { tracked[$2] = 1; next }
    $1 == "include" {
        file = $2; line = $3; name = $4
        dir = file; sub(/\/[^\/]*$/, "", dir)
        target = ""
        if (normal(dir "/" name) in tracked) target = normal(dir "/" name)
        else if (normal("platform/" name) in tracked) target = normal("platform/" name)
        else if (normal(name) in tracked) target = normal(name)
        if (target == "") next
        from = layerOf(file); to = layerOf(target)
        if (from == "" || to == "") {
            printf "%s:%s: includes %s, outside every layer of .ci/check_layers.sh\n", file, line, target
            bad = 1
        } else if (!permitted(from, to, file, target)) {
            printf "%s:%s: %s may not include %s (%s)\n", file, line, from, target, to
            bad = 1
        }
    }
    END {
        if (!bad) print "Every include keeps to the layers."
        exit bad
    }
'
