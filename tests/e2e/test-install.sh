#!/bin/bash
# SPDX-License-Identifier: MIT
# cmake --install --strip puts the launcher, its desktop entry, its icon, its
# manual page and its papers where a desktop finds them, the installed launcher runs, and the
# uninstall target takes all of it away again.
set -u
: "${JV_BUILD_DIR:?}"
prefix=$(mktemp -d "${TMPDIR:-/tmp}/jv-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
source "$(dirname "$0")/checks.sh"

entry_value() {
    sed -n "s/^$1=//p" "$prefix/share/applications/joyvault.desktop"
}

cmake --install "$JV_BUILD_DIR" --prefix "$prefix" --strip >/dev/null || exit 1
entry="$prefix/share/applications/joyvault.desktop"
icon="$prefix/share/icons/hicolor/scalable/apps/joyvault.svg"
doc="$prefix/share/doc/joyvault"

expect "the launcher is in bin/ and can be run" test -x "$prefix/bin/joyvault"
expect "  ... stripped of its symbols and debugging sections" \
    bash -c "! readelf -S '$prefix/bin/joyvault' | grep -qE '\.symtab|\.debug_'"
expect "its desktop entry is in share/applications/" test -f "$entry"
expect "  ... a desktop entry for an application" \
    test "$(head -n 1 "$entry")|$(entry_value Type)" = "[Desktop Entry]|Application"
expect "  ... that starts the installed program by its name" \
    test -x "$prefix/bin/$(entry_value Exec | cut -d ' ' -f 1)"
expect "  ... named, not in a terminal, among the games" \
    test "$(entry_value Name)|$(entry_value Terminal)|$(entry_value Categories)" = \
    "Joyvault|false|Game;Emulator;"
expect "the icon the entry names is in the hicolor theme" test "$(entry_value Icon)" = joyvault
expect "  ... as a scalable picture" grep -q '<svg ' "$icon"

# With no display to open the launcher says so in one line and fails.
status=0
error=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/joyvault" 2>&1 >/dev/null) || status=$?
expect "the installed launcher, without a display, fails with one line" \
    test "$status" -ne 0 -a "$status" -lt 128 -a "$(printf '%s\n' "$error" | wc -l)" -eq 1
expect "the licence is among its papers" grep -q "MIT License" "$doc/copyright"
expect "  ... and the changes from version to version" test -f "$doc/CHANGELOG.md"
manual="$prefix/share/man/man6/joyvault.6.gz"
expect "the manual page is in share/man/man6/, compressed" \
    test "$(gzip -dc "$manual" 2>/dev/null | grep -m 1 '^\.TH')" = '.TH JOYVAULT 6 2026-12-25 "Joyvault 1.0" "Games Manual"'
expect "  ... and reads without a complaint from man" \
    test -z "$(MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)"

cmake --build "$JV_BUILD_DIR" --target uninstall >/dev/null
expect "uninstall leaves no file in the prefix" test -z "$(find "$prefix" ! -type d)"
expect "  ... nor the launcher's own documentation folder" test ! -e "$doc"
expect "  ... but the folders others share, such as share/applications/" \
    test -d "$prefix/share/applications"
exit $((check_failures != 0))
