#!/bin/bash
# SPDX-License-Identifier: MIT
# A build whose listing hangs, cancelled in a real window: the progress
# window's Cancel button, Escape and alt+F4 each end the emulator; no
# catalogue is written, the main window opens saying why, and the next start
# offers the build again. A launcher ended by a signal meanwhile takes the
# listing with it.
source "$(dirname "$0")/e2e-lib.sh"
e2e_setup

# The stand-in's listings run as "sh <arcade>/mame -list..." while they last.
listing_runs() {
    pgrep -f "$arcade/mame -list" >/dev/null
}

find_progress() {
    progress=$(ui_find_window Joyvault 20)
}

said_cancelled() {
    grep -qxF "jvCreateRomFile: no game list written: cancelled" "$launcher_err"
}

# The stand-in's -listfull hangs once it is out, as a broken emulator's does;
# short sleeps, so that once it is ended nothing of it lasts.
echo 'while :; do sleep 0.1; done' >"$arcade/ending-listfull"
for way in button escape close; do
    echo "== cancelled with: $way"
    e2e_start_and_answer 1
    require "the progress window shows" find_progress
    require "the listing that hangs runs" wait_until 10 listing_runs
    e2e_shot "progress-$way"
    case $way in
        button)
            read -r px py pw _ < <(ui_window_geometry "$progress")
            # The Cancel button stands at the window's right, 52 to 78 down.
            ui_click $((px + pw - 57)) $((py + 65))
            ;;
        escape)
            xdotool windowactivate --sync "$progress"
            ui_key Escape
            ;;
        close)
            xdotool windowactivate --sync "$progress" key --clearmodifiers alt+F4
            ;;
    esac
    expect "the listing has ended" wait_until 10 not listing_runs
    e2e_attach_window
    e2e_shot "after-$way"
    expect "no catalogue was made" test ! -e "$settings/ROMList"
    expect "standard error says it was cancelled" said_cancelled
    expect "the window closes with status 0" e2e_ended_well
done

echo "== the launcher ended by SIGTERM while the listing hangs"
e2e_start_and_answer 1
require "the listing that hangs runs" wait_until 10 listing_runs
kill -TERM "$launcher_pid"
expect "the launcher ends" ui_wait_exit 10
expect "the listing has ended with it" wait_until 10 not listing_runs
expect "no catalogue was made" test ! -e "$settings/ROMList"

echo "== the next start, with a listing that ends"
rm "$arcade/ending-listfull"
e2e_start_and_answer 1
e2e_attach_window
expect "the catalogue holds the eight games" test "$(head -n 1 "$settings/ROMList")" = 8
expect "the window closes with status 0" e2e_ended_well

e2e_finish
