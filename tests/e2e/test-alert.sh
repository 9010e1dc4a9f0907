#!/bin/bash
# SPDX-License-Identifier: MIT
# The missing-catalogue alert: Escape answers "Quit", Enter answers the last
# button, "What?", which builds the catalogue as "Go For It" does.
# shellcheck disable=SC2046 # a point goes to xdotool as two words
source "$(dirname "$0")/e2e-lib.sh"
e2e_setup

echo "== Escape: Quit"
e2e_start
require "the alert \"$UI_ALERT_TITLE\" shows" e2e_find_alert
require "it shows its three buttons" wait_until 10 e2e_alert_ready "$e2e_alert"
e2e_shot alert
read -r _ _ alert_width _ < <(ui_window_geometry "$e2e_alert")
first_button=$(ui_alert_buttons "$e2e_alert" | head -n 1 | cut -d ' ' -f 1)
last_button=$(ui_alert_buttons "$e2e_alert" | tail -n 1 | cut -d ' ' -f 1)
expect "its buttons stand in a row from left to right" test "$first_button" -lt "$last_button"
expect "the alert is narrower than the main window" test "$alert_width" -lt 701
xdotool windowactivate --sync "$e2e_alert"
ui_key Escape
expect "the launcher ends by itself with status 0" e2e_ended_by_itself
expect "no catalogue was made" test ! -e "$settings/ROMList"
expect "the emulator was never run" test ! -e "$arcade/calls.log"
expect "the settings were written on the way out" test -s "$settings/JV.cfg"
expect "and the five options printed" test "$(grep -c '^SetCmdOptions(' "$launcher_out")" -eq 5
expect "the count printed is 0" e2e_output_has 0

echo "== Enter: What?"
e2e_start
require "the alert shows again" e2e_find_alert
require "with its three buttons" wait_until 10 e2e_alert_ready "$e2e_alert"
xdotool windowactivate --sync "$e2e_alert"
ui_key Return
e2e_attach_window
# Quitting with an empty list saved "no row selected".
expect "no row is selected" e2e_nothing_highlighted
expect "the emulator gave its three listings" \
    test "$(e2e_calls)" = "$(printf 'mame -list\nmame -listfull\nmame -listgames')"
expect "the catalogue holds the eight games" test "$(head -n 1 "$settings/ROMList")" = 8
expect "the window closes with status 0" e2e_ended_well

e2e_finish
