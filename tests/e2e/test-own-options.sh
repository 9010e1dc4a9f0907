#!/bin/bash
# SPDX-License-Identifier: MIT
# Options of a game's own in a real window, with today's MAME: the game's
# box and "Run in a window" on the Mame Config page, a launch of that game
# with its options and of another with the common ones, the tag on the
# game's row, and JV.cfg left with the common options.
# shellcheck disable=SC2046 # a point goes to xdotool as two words
source "$(dirname "$0")/e2e-lib.sh"
e2e_setup --current

# The orange of the tag, which neither the text nor the highlight has.
e2e_row_tagged() {
    local x y w h
    read -r x y w h < <(ui_row_band "$1")
    [ "$("$JV_SCREEN" count screen "$x" "$y" 40 "$h" 214 110 0 50)" -ge 6 ]
}

e2e_wait_unticked() {
    wait_until 5 not e2e_ticked "$1"
}

folders=(-rompath "ROMS;$HOME/mame/roms;/usr/share/games/mame/roms"
    -snapshot_directory "SNAP;$HOME/.mame/snap")

e2e_open_with_new_catalogue
# Rows: 0 abyss7, 1 ed's;$x&, 2 gale, 3 gale2, 4 hollow, 5 mirth, 6 zeph, 7 bolt.
ui_click $(ui_row_centre 2)
expect "row 2 is selected" e2e_wait_highlighted 2
require "the Mame Config page shows" ui_choose_tab 1 "$UI_MAME_PAGE_COLOUR"
for control in own window sound; do
    expect "$control is not ticked" not e2e_ticked "$control"
done

echo "== gale gets options of its own: sound, in a window"
for control in own sound window; do
    ui_click $(ui_mame_control "$control")
    expect "$control is ticked" e2e_wait_ticked "$control"
done
e2e_shot mame-config-own
expect "gale's row is tagged, on the highlight too" wait_until 5 e2e_row_tagged 2
expect "  ... and abyss7's is not" not e2e_row_tagged 0
ui_double_click $(ui_row_centre 2)
require "the emulator was started" wait_until 10 e2e_launches_reach 1
expect "gale ran with its own options, in a window" \
    e2e_launch_is 1 mame gale -sound auto -keepaspect -effect none -window "${folders[@]}"
expect "the game ended" wait_until 10 e2e_game_over

echo "== another game shows and uses the common options"
ui_click $(ui_row_centre 0)
expect "row 0 is selected" e2e_wait_highlighted 0
for control in own window sound; do
    expect "$control is not ticked for abyss7" e2e_wait_unticked "$control"
done
expect "gale's row, no longer selected, is tagged" e2e_row_tagged 2
e2e_shot mame-config-common
ui_double_click $(ui_row_centre 0)
require "the emulator was started again" wait_until 10 e2e_launches_reach 2
expect "abyss7 ran with the common options, full screen" \
    e2e_launch_is 2 mame abyss7 -sound none -keepaspect -effect none "${folders[@]}"
expect "the game ended" wait_until 10 e2e_game_over_count_reaches 2

ui_click $(ui_row_centre 2)
expect "gale shows its own options again" e2e_wait_ticked own
expect "  ... sound among them" e2e_ticked sound
e2e_shot tagged-row
ui_key ctrl+d
expect "gale, now a favourite, keeps its tag beside the star" \
    wait_until 5 grep -qxP 'gale\t1\t1\t[0-9]+' "$settings/GameHistory"
expect "  ... the tag still drawn" e2e_row_tagged 2
e2e_shot starred-and-tagged
expect "the window closes with status 0" e2e_ended_well
expect "JV.cfg keeps the common options" test "$(sed -n '7,13p' "$settings/JV.cfg" | tr '\n' ' ')" = \
    "0 0 0 0 0 800 600 "
expect "GameOptions keeps gale's" grep -qxP \
    'game\tgale\t0\t0\t0\t0\t1\t800\t600\t1' "$settings/GameOptions"
e2e_finish
