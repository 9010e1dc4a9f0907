#!/bin/bash
# SPDX-License-Identifier: MIT
# A game that today's MAME refuses: its alert, with one button, shows over
# the window; Escape closes it, the status line says why, and the launch is
# not counted as a play.
# shellcheck disable=SC2046 # a point goes to xdotool as two words
source "$(dirname "$0")/e2e-lib.sh"
e2e_setup --current
# The stand-in refuses Abyss 7 as MAME does a set with files missing.
printf 'echo "abyss7.1a NOT FOUND" >&2\nexit 2\n' >"$arcade/endingabyss7"
{
    echo 2
    for file in abyss7.1a abyss7.1b abyss7.2a abyss7.2b; do
        printf '%-12s: %s (4096 bytes) - NOT FOUND\n' abyss7 "$file"
    done
    echo "romset abyss7 is bad"
} >"$arcade/verify-abyss7"

e2e_open_with_new_catalogue
# Rows: 0 abyss7, 1 ed's;$x&, 2 gale.

echo "== the refusal"
ui_double_click $(ui_row_centre 0)
require "the emulator was started" wait_until 10 e2e_launches_reach 1
refusal=$(ui_find_window refusalalert 30)
require "the alert \"refusalalert\" shows" test -n "$refusal"
e2e_one_button() {
    [ "$(ui_alert_buttons "$refusal" | wc -l)" -eq 1 ]
}
expect "it shows its one button" wait_until 10 e2e_one_button
e2e_shot refusal
expect "the refusal went to standard error too" wait_until 5 grep -qxF \
    "abyss7: MAME could not run it: required files are missing (exit 2)" "$launcher_err"
xdotool windowactivate --sync "$refusal"
ui_key Escape
e2e_alert_gone() {
    ! xdotool search --onlyvisible --name '^refusalalert$' >/dev/null 2>&1
}
expect "Escape closes it" wait_until 10 e2e_alert_gone
expect "the window answers again: another row is selected" eval \
    'ui_click $(ui_row_centre 2) && e2e_wait_highlighted 2'
expect "the launcher closes and ends well" e2e_ended_well
expect "the refused launch was not counted as a play" \
    not grep -q "^abyss7$(printf '\t')" "$settings/GameHistory"
e2e_finish
