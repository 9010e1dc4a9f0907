#!/bin/bash
# SPDX-License-Identifier: MIT
# The Debian package that cpack makes: what it says of itself, the files it
# holds (all under /usr), what lintian says of it, a stripped launcher that
# runs once unpacked.
set -u
: "${JV_BUILD_DIR:?}" "${JV_VERSION:?}"
work=$(mktemp -d "${TMPDIR:-/tmp}/jv-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

cpack --config "$JV_BUILD_DIR/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    exit 1
}
package="$work/joyvault_${JV_VERSION}_$(dpkg --print-architecture).deb"
expect "cpack makes joyvault_${JV_VERSION}_<arch>.deb" test -f "$package"
[ -f "$package" ] || exit 1

field() {
    dpkg-deb -f "$package" "$1"
}
expect "the package is joyvault, of the project's version" \
    test "$(field Package)|$(field Version)" = "joyvault|$JV_VERSION"
expect "  ... among the emulators" test "$(field Section)" = otherosfs
expect "  ... whose maintainer is a name and an address" \
    grep -qE '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' <<<"$(field Maintainer)"
expect "  ... depends on Qt's widgets, found from the launcher's libraries" \
    grep -q "libqt6widgets6" <<<"$(field Depends)"
expect "  ... and on the plugin that draws its icon" grep -q "libqt6svg6" <<<"$(field Depends)"
expect "  ... and recommends the emulator and SDL, for gamepads" \
    test "$(field Recommends)" = "mame, libsdl2-2.0-0"

listing=$(dpkg-deb -c "$package" | awk '{print $6}')
expect "every file it holds is under /usr" \
    test -z "$(grep -v '^\./usr/' <<<"$listing" | grep -v '^\./$')"
root="$work/root"
dpkg-deb -x "$package" "$root"
for file in usr/bin/joyvault usr/share/applications/joyvault.desktop \
    usr/share/icons/hicolor/scalable/apps/joyvault.svg usr/share/doc/joyvault/copyright \
    usr/share/doc/joyvault/CHANGELOG.md usr/share/doc/joyvault/changelog.gz \
    usr/share/man/man6/joyvault.6.gz; do
    expect "it holds /$file" test -f "$root/$file"
done
expect "the launcher is stripped" \
    bash -c "! readelf -S '$root/usr/bin/joyvault' | grep -qE '\\.symtab|\\.debug_'"
expect "the licence is MIT's, of the Joyvault developers" \
    test "$(head -n 1 "$root/usr/share/doc/joyvault/copyright")|$(grep -c 'The Joyvault developers' "$root/usr/share/doc/joyvault/copyright")" = "MIT License|1"

expect "  ... its changelog in Debian's form, of this version" \
    test "$(gzip -dc "$root/usr/share/doc/joyvault/changelog.gz" | head -n 1)" = \
    "joyvault ($JV_VERSION) unstable; urgency=medium"

# Lintian's errors are what Debian's archive refuses a package for.
lintian_tags=$(lintian --tag-display-limit 0 "$package" 2>/dev/null)
expect "lintian finds no error in it" test -z "$(grep '^E: ' <<<"$lintian_tags")"
[ -z "$lintian_tags" ] || printf '%s\n' "$lintian_tags"

status=0
error=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/joyvault" 2>&1 >/dev/null) || status=$?
expect "the unpacked launcher, without a display, fails with one line" \
    test "$status" -eq 1 -a "$(printf '%s\n' "$error" | wc -l)" -eq 1
exit $((check_failures != 0))
