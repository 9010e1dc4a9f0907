#!/bin/bash
# SPDX-License-Identifier: MIT
# "Go For It" builds the catalogue from the emulator's listings, and the
# window shows it: its place and size, the view colours, one row per game in
# title order, greyed where ROMS/ holds no archive, the first row selected and
# shown on the Game Info page.
# shellcheck disable=SC2046 # a point goes to xdotool as two words
source "$(dirname "$0")/e2e-lib.sh"
e2e_setup

e2e_start_and_answer 1
e2e_attach_window 0
e2e_shot catalogue
shot="$JV_E2E_OUT/catalogue.png"

echo "== the catalogue"
expect "the emulator gave its three listings, in order" \
    test "$(e2e_calls)" = "$(printf 'mame -list\nmame -listfull\nmame -listgames')"
expect "ROMList holds the games in title order, manufacturers padded to 36 columns" \
    cmp -s "$settings/ROMList" "$JV_SOURCE_DIR/tests/e2e/data/ROMList.expected"
expect "mame.cfg was copied to \$TMPDIR/mame.cfg" cmp -s "$arcade/mame.cfg" "$TMPDIR/mame.cfg"
expect "the launcher printed the build, the count and the last title" \
    test "$(head -n 3 "$launcher_out")" = "$(printf 'jvCreateRomFile\n8\nbolt Runner')"

echo "== the window"
expect "its content area is 701 x 521 at (100, 80)" \
    test "$UI_X $UI_Y $UI_WIDTH $UI_HEIGHT" = "100 80 701 521"
hints=$(xprop -id "$UI_WINDOW" WM_NORMAL_HINTS)
expect "it cannot be resized: its least size is 701 x 521" \
    grep -q 'minimum size: 701 by 521' <<<"$hints"
expect "  ... and so is its largest" grep -q 'maximum size: 701 by 521' <<<"$hints"
expect "the game view is painted 155, 155, 255 (top left)" e2e_colour_at 2 2 155 155 255 "$shot"
expect "  ... between the list and the launch box" e2e_colour_at 217 60 155 155 255 "$shot"
expect "  ... under the tab view" e2e_colour_at 400 516 155 155 255 "$shot"
expect "  ... at the bottom right" e2e_colour_at 698 518 155 155 255 "$shot"
read -r page_x page_y < <(ui_page_origin "$UI_INFO_PAGE_COLOUR" "$shot")
expect "the Game Info page is painted 155, 255, 155 over most of the tab view" \
    test "$("$JV_SCREEN" count "$shot" "$page_x" "$page_y" 473 380 $UI_INFO_PAGE_COLOUR 0)" -gt 100000
expect "  ... beside the screen box" \
    test "$("$JV_SCREEN" pixel "$shot" $((page_x + 400)) $((page_y + 100)))" = "$UI_INFO_PAGE_COLOUR"

echo "== the rows"
# Rows 0 to 7: Abyss 7, Ed's..., Gale Force, Gale Force, Hollow Hill,
# Mirth Machine, ZEPHYR 9, bolt Runner; no archive for rows 3, 5 and 7.
expect "row 0 is selected and highlighted" e2e_row_is_highlighted 0 "$shot"
for row in 1 2 4 6; do
    expect "row $row has its archive: black text" e2e_row_is_black "$row" "$shot"
done
for row in 3 5 7; do
    expect "row $row has no archive: greyed text" e2e_row_is_grey "$row" "$shot"
done
expect "row 8 is empty: eight rows for eight games" e2e_row_is_empty 8 "$shot"
expect "a row is one line of text high" test "$UI_ROW_HEIGHT" -ge 10 -a "$UI_ROW_HEIGHT" -le 30
read -r _ list_y < <(ui_at 10 10)
expect "row 0 starts at the top of the list" test "$UI_ROW0" -ge "$list_y" -a "$UI_ROW0" -le $((list_y + 4))
expect "the two games titled \"Gale Force\" both have rows, and look alike but for the grey" \
    test "$(e2e_row_darkest 2 "$shot")" -lt "$(e2e_row_darkest 3 "$shot")"

echo "== the selected game at start"
abyss="$arcade/SNAP/abyss7.png"
zeph="$arcade/SNAP/zeph.png"
expect "the screen box shows row 0's screenshot, stretched over the box" e2e_box_shows "$abyss"
expect "  ... and not another game's" test "$(e2e_box_difference "$zeph" | cut -d . -f 1)" -gt 30
expect "the info lines hold text" test "$(e2e_info_text_end 1)" -gt 100

expect "the window closes with status 0" e2e_ended_well
e2e_finish
