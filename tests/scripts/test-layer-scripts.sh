#!/bin/bash
# SPDX-License-Identifier: MIT
# scripts/check-layers fails on an include that goes up a layer, on a cycle
# between folders and on the launcher including a test's header, and passes a
# tree that keeps its layers; scripts/qualify-includes names the modules'
# headers by module, keeps a file's own header first, leaves the kits' names
# and a header found beside the includer alone, and a second run on a tree
# with a new header changes only what is still flat.
#   test-layer-scripts.sh SOURCE_DIR
set -u
source_dir=${1:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/jv-layers.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$source_dir/tests/e2e/checks.sh"

# put TREE FILE LINE...: writes the lines into TREE/FILE.
put() {
    local tree=$1 file=$2
    shift 2
    mkdir -p "$(dirname "$tree/$file")"
    printf '%s\n' "$@" >"$tree/$file"
}

# A tree that keeps its layers, which each case below breaks in one place.
layered_tree() {
    local tree=$1
    rm -rf "$tree"
    put "$tree" platform/support_kit/Rect.h '#pragma once'
    put "$tree" platform/app_kit/Looper.h '#pragma once' '#include <Rect.h>'
    put "$tree" emulator/Emulator.h '#pragma once' '#include <Looper.h>'
    put "$tree" catalogue/RomFile.h '#pragma once' '#include <emulator/Emulator.h>'
    put "$tree" settings/SideFile.h '#pragma once' '#include <emulator/Emulator.h>'
    put "$tree" window/GameRows.h '#pragma once' '#include <catalogue/RomFile.h>' \
        '#include <settings/SideFile.h>'
    put "$tree" app/VaulterApp.cpp '#include <window/GameRows.h>' '#include <vector>'
    put "$tree" tests/support/TempFolder.h '#pragma once'
    put "$tree" tests/window/GameRowsTest.cpp '#include <TempFolder.h>' \
        '#include <window/GameRows.h>'
}

# Each case: its name, the files it adds, each with its one include, and the
# line the check must print.
check_cases=(
    "an include up from the emulator|emulator/Emulator.cpp|#include <window/GameRows.h>|||emulator/Emulator.cpp:1: #include <window/GameRows.h>"
    "a flat include up from a kit|platform/app_kit/Looper.cpp|#include <RomFile.h>|||platform/app_kit/Looper.cpp:1: #include <RomFile.h>"
    "catalogue and settings both ways|settings/SideFile.cpp|#include <catalogue/RomFile.h>|catalogue/RomFile.cpp|#include <settings/SideFile.h>|check-layers: a cycle between catalogue, settings:"
    "two kits both ways|platform/support_kit/Rect.cpp|#include <Looper.h>|||check-layers: a cycle between platform/app_kit, platform/support_kit:"
    "the window on a test's header|window/GameRows.cpp|#include <TempFolder.h>|||window/GameRows.cpp:1: #include <TempFolder.h>"
)

tree="$work/layers"
layered_tree "$tree"
output=$("$source_dir/scripts/check-layers" "$tree")
expect "a layered tree passes" test $? -eq 0
expect "  ... and its graph is printed, a test's includes left out" test "$output" = "$(printf '%s\n' \
    'app -> window (1)' 'window -> catalogue (1)' 'window -> settings (1)' \
    'catalogue -> emulator (1)' 'settings -> emulator (1)' 'emulator -> platform/app_kit (1)' \
    'platform/app_kit -> platform/support_kit (1)' \
    'check-layers: no include goes upward, no cycle between folders')"

for entry in "${check_cases[@]}"; do
    IFS='|' read -r name file include second_file second_include wanted <<<"$entry"
    layered_tree "$tree"
    put "$tree" "$file" "$include"
    if [ -n "$second_file" ]; then put "$tree" "$second_file" "$second_include"; fi
    status=0
    output=$("$source_dir/scripts/check-layers" "$tree") || status=$?
    expect "$name: fails" test "$status" -eq 1
    expect "  ... naming '$wanted'" grep -qxF -e "$wanted" -e "  $wanted" <<<"$output"
done

# qualify-includes over a tree of flat names.
tree="$work/flat"
mkdir -p "$tree"
cp "$source_dir/.clang-format" "$tree/"
put "$tree" platform/support_kit/Rect.h '#pragma once'
put "$tree" emulator/Emulator.h '#pragma once'
put "$tree" catalogue/Bar.h '#pragma once' '#include "Foo.h"'
put "$tree" catalogue/Foo.h '#pragma once'
put "$tree" catalogue/Foo.cpp '// SPDX-License-Identifier: MIT' '#include "Foo.h"' '' \
    '#include <Emulator.h>' '#include <Rect.h>' '' '#include <vector>' '' \
    '#include "Bar.h"  // Its shares.' '' 'int x;'
put "$tree" tests/other/Bar.h '#pragma once'
put "$tree" tests/other/OtherTest.cpp '#include "Bar.h"' '#include <Foo.h>'

"$source_dir/scripts/qualify-includes" "$tree" >/dev/null 2>&1
expect "qualify-includes runs" test $? -eq 0
expect "  ... a source file's own header stays first, quoted; the rest sorted by clang-format" \
    test "$(cat "$tree/catalogue/Foo.cpp")" = "$(printf '%s\n' '// SPDX-License-Identifier: MIT' \
    '#include "catalogue/Foo.h"' '' '#include <Rect.h>' \
    '#include <catalogue/Bar.h>  // Its shares.' '#include <emulator/Emulator.h>' '' \
    '#include <vector>' '' 'int x;')"
expect "  ... a header includes its neighbour by module" \
    test "$(cat "$tree/catalogue/Bar.h")" = "$(printf '%s\n' '#pragma once' '#include <catalogue/Foo.h>')"
expect "  ... a quoted name found beside the includer stays" \
    test "$(cat "$tree/tests/other/OtherTest.cpp")" = \
    "$(printf '%s\n' '#include <catalogue/Foo.h>' '' '#include "Bar.h"')"

cp -R "$tree" "$work/before"
status=0
"$source_dir/scripts/qualify-includes" --check "$tree" >/dev/null 2>&1 || status=$?
expect "a qualified tree passes --check" test "$status" -eq 0
"$source_dir/scripts/qualify-includes" "$tree" >/dev/null 2>&1
expect "  ... and a second run changes nothing" diff -r "$work/before" "$tree"

put "$tree" settings/Later.h '#pragma once'
put "$tree" settings/Later.cpp '#include "Later.h"' '#include <Emulator.h>'
cp -R "$tree" "$work/before-later"
status=0
listed=$("$source_dir/scripts/qualify-includes" --check "$tree" 2>/dev/null) || status=$?
expect "a new flat include fails --check, which names its file alone" \
    test "$status|$listed" = "1|settings/Later.cpp"
expect "  ... and --check writes nothing" diff -r "$work/before-later" "$tree"
"$source_dir/scripts/qualify-includes" "$tree" >/dev/null 2>&1
expect "  ... the run then qualifies it" test "$(cat "$tree/settings/Later.cpp")" = \
    "$(printf '%s\n' '#include "settings/Later.h"' '' '#include <emulator/Emulator.h>')"
expect "  ... and touches no other file" \
    diff -r -x Later.cpp "$work/before-later" "$tree"

exit $((check_failures > 0))
