#!/bin/bash
# SPDX-License-Identifier: MIT
# The installed launcher with a system MAME, the common case: `cmake --install`
# into a prefix, started as its desktop entry starts it (by name, from the
# PATH, in the home folder), with today's MAME (the stand-in, staged as
# today's) on the PATH and the user's sets and screenshots in
# MAME's own folders. Present games show black, a screenshot from MAME's
# snapshot folder shows, and a launch reaches MAME with its own rompath kept.
# shellcheck disable=SC2046 # a point goes to xdotool as two words
source "$(dirname "$0")/e2e-lib.sh"
: "${JV_BUILD_DIR:?}"
e2e_setup --current

prefix="$e2e_root/prefix"
require "cmake --install puts the launcher into a prefix" \
    cmake --install "$JV_BUILD_DIR" --prefix "$prefix" >/dev/null
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/joyvault.desktop")

# The stand-in arcade's mame is the system's, on the PATH; nothing lies beside the launcher.
export PATH="$prefix/bin:$arcade:$PATH"
rm -rf "$arcade/ROMS" "$arcade/SNAP" "$arcade/joyvault"
roms="$HOME/mame/roms"
mkdir -p "$roms/gale" "$HOME/.mame/snap/abyss7"
printf 'PK\005\006%018d' 0 | tr 0 '\000' >"$roms/abyss7.zip"
printf '7z' >"$roms/hollow.7z"
# MAME's verdicts on them: the two archives hold none of their games' files.
for name in abyss7 hollow; do
    printf '2\n%-12s: %s.bin (16 bytes) - NOT FOUND\nromset %s is bad\n' "$name" "$name" "$name" \
        >"$arcade/verify-$name"
done
printf '0\nromset gale is good\n' >"$arcade/verify-gale"
"$JV_SNAPGEN" "$HOME/.mame/snap/abyss7/0000.png" abyss7 640 480 || exit 2

# As a desktop starts an entry: its Exec line, from the home folder.
(cd "$HOME" && exec $exec_line >"$launcher_out" 2>"$launcher_err") &
launcher_pid=$!
launcher_status=""
require "the alert shows" e2e_find_alert
require "the alert shows its three buttons" wait_until 10 e2e_alert_ready "$e2e_alert"
ui_alert_press "$e2e_alert" 1
e2e_attach_window 0
e2e_shot installed
# Rows: 0 abyss7, 1 ed's;$x&, 2 gale, 3 gale2, 4 hollow, 5 mirth, 6 zeph, 7 bolt.

expect "the catalogue came from MAME's XML listing: eight games" \
    test "$(head -n 1 "$XDG_CONFIG_HOME/Tolvo/Joyvault/ROMList")" = 8
expect "Abyss 7's screenshot from ~/.mame/snap/abyss7/0000.png shows" \
    e2e_box_shows "$HOME/.mame/snap/abyss7/0000.png"
tab=$(printf '\t')
expect "MAME's folders are remembered for it" grep -qF \
    "$arcade/mame$tab" "$XDG_CONFIG_HOME/Tolvo/Joyvault/Emulators"
expect "  ... as its configuration gives them, HOME expanded" grep -qF \
    "${tab}2$tab$roms$tab/usr/share/games/mame/roms${tab}1$tab$HOME/.mame/snap$tab" \
    "$XDG_CONFIG_HOME/Tolvo/Joyvault/Emulators"
expect "  ... with its ui.ini looked for" grep -qF "${tab}current$tab%g/%i${tab}ui$tab" \
    "$XDG_CONFIG_HOME/Tolvo/Joyvault/Emulators"

# Away from row 0, so that no row checked is the highlighted one.
ui_click $(ui_row_centre 2)
e2e_wait_highlighted 2
for row in 0 4; do
    expect "row $row, a set in the user's rompath (zip, 7z), is black" e2e_row_is_black "$row"
done
for row in 1 3 5 6 7; do
    expect "row $row, with no set anywhere, is greyed" e2e_row_is_grey "$row"
done
ui_click $(ui_row_centre 0)
e2e_wait_highlighted 0
expect "row 2, a folder set, is black" e2e_row_is_black 2
e2e_shot rows

# The launcher's own calls; the present sets' verification runs in the
# background, at its own pace, and is counted apart.
own_calls() { grep -vc -- ' -verifyroms' "$arcade/calls.log"; }
calls_before=$(own_calls)
ui_double_click $(ui_row_centre 0)
require "the launch reached MAME" wait_until 10 e2e_launches_reach 1
expect "with no folders of the launcher's, so that MAME keeps the user's rompath" \
    e2e_launch_is 1 mame abyss7 -sound none -keepaspect -effect none
expect "the game ended" wait_until 10 e2e_game_over
expect "the launch asked MAME nothing else" \
    test "$(own_calls)" -eq $((calls_before + 1))
expect "the launcher closes and ends well" e2e_ended_well

echo "== a second start: MAME is remembered"
calls_before=$(own_calls)
(cd "$HOME" && exec $exec_line >"$launcher_out" 2>"$launcher_err") &
launcher_pid=$!
launcher_status=""
e2e_attach_window 0
expect "row 2 is black again" e2e_row_is_black 2
expect "  ... and row 1 grey" e2e_row_is_grey 1
expect "the start ran no emulator" test "$(own_calls)" -eq "$calls_before"
expect "nothing of MAME's reached the terminal" not grep -q "unknown option" "$launcher_err"
expect "the launcher closes and ends well" e2e_ended_well
e2e_finish
