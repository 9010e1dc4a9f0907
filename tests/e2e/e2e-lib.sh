# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Its names are for the tests that source it.
# shellcheck disable=SC2034
# Shared by the end-to-end tests, which source it. Each test runs the real
# launcher, copied into a stand-in arcade of its own (data/games.tsv, with
# the stand-in emulator of all the tests, tests/support/StandInEmulator.sh),
# on a virtual display of its own, and acts on it with xdotool.
#
# The test's environment names the programs: JV_JOYVAULT, JV_SNAPGEN,
# JV_SCREEN, the source tree JV_SOURCE_DIR and JV_E2E_OUT, the folder where
# the test leaves its screenshots and the launcher's output.
set -u

for needed in JV_JOYVAULT JV_SNAPGEN JV_SCREEN JV_SOURCE_DIR JV_E2E_OUT; do
    if [ -z "${!needed:-}" ]; then
        echo "e2e: $needed is not set" >&2
        exit 2
    fi
done

# shellcheck source=../../demo/lib/xdisplay.sh
source "$JV_SOURCE_DIR/demo/lib/xdisplay.sh"
# shellcheck source=../../demo/lib/launcher-ui.sh
source "$JV_SOURCE_DIR/demo/lib/launcher-ui.sh"

e2e_root=$(mktemp -d "${TMPDIR:-/tmp}/jv-e2e.XXXXXX")
arcade="$e2e_root/arcade"
settings="$e2e_root/config/Tolvo/Joyvault"
launcher_out="$JV_E2E_OUT/launcher.out"
launcher_err="$JV_E2E_OUT/launcher.err"
e2e_helper_pids=()

e2e_cleanup() {
    # A game held open would outlive the launcher: let it end first.
    if [ -p "$arcade/gate" ]; then
        timeout 2 sh -c 'echo end >"$1"' sh "$arcade/gate" 2>/dev/null || true
    fi
    ui_stop_launcher
    local pid
    for pid in "${e2e_helper_pids[@]}"; do
        xdisplay_stop_process "$pid"
    done
    xdisplay_stop
    rm -rf "$e2e_root"
}
trap e2e_cleanup EXIT
# A test stopped from outside still cleans up on its way out.
trap 'exit 143' TERM INT HUP

source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# Like expect, but nothing after it makes sense when it fails.
require() {
    local description=$1
    shift
    if "$@"; then
        printf 'ok      %s\n' "$description"
    else
        printf 'FAILED  %s (the test stops here)\n' "$description"
        e2e_shot failure
        echo "launcher output: $launcher_out, errors: $launcher_err" >&2
        exit 1
    fi
}

# not COMMAND...: succeeds when COMMAND fails; for checks that something is not so.
not() {
    ! "$@"
}

e2e_finish() {
    if [ "$check_failures" -ne 0 ]; then
        echo "$check_failures check(s) failed; screenshots in $JV_E2E_OUT"
        exit 1
    fi
    exit 0
}

e2e_shot() {
    ui_shot "$JV_E2E_OUT/$1.png"
}

# The arcade, the launcher's folders and the display; with --current the
# arcade's emulator is today's MAME, else a classic one.
e2e_setup() {
    rm -rf "$JV_E2E_OUT"
    mkdir -p "$JV_E2E_OUT" "$e2e_root/config" "$e2e_root/tmp" "$e2e_root/home"
    "$JV_SOURCE_DIR/demo/stage-arcade" "$@" "$arcade" "$JV_JOYVAULT" "$JV_SNAPGEN" \
        "$JV_SOURCE_DIR/tests/e2e/data/games.tsv" || exit 2
    export XDG_CONFIG_HOME="$e2e_root/config"
    export TMPDIR="$e2e_root/tmp"
    export HOME="$e2e_root/home"
    xdisplay_start "$e2e_root/display" || exit 2
}

e2e_start() {
    ui_start_launcher "$arcade" "$launcher_out" "$launcher_err"
}

e2e_alert_ready() {
    [ "$(ui_alert_buttons "$1" | wc -l)" -eq 3 ]
}

# Starts the launcher with no catalogue and answers the alert with button
# INDEX (1, "Go For It", unless given); sets e2e_alert.
e2e_start_and_answer() {
    e2e_start
    require "the alert shows" e2e_find_alert
    require "the alert shows its three buttons" wait_until 10 e2e_alert_ready "$e2e_alert"
    ui_alert_press "$e2e_alert" "${1:-1}"
}

e2e_find_alert() {
    e2e_alert=$(ui_find_window "$UI_ALERT_TITLE" 60)
}

e2e_find_main_window() {
    local window
    # Each wait ends once the window is there; a loaded machine may take long.
    window=$(ui_find_window "$UI_WINDOW_TITLE" 60) || return 1
    ui_attach "$window"
    ui_wait_painted 30
}

# The main window, found and painted; its rows measured on the selected
# row SELECTED, when one is.
e2e_attach_window() {
    require "the window \"$UI_WINDOW_TITLE\" shows and is painted" e2e_find_main_window
    if [ $# -gt 0 ]; then
        require "the selected row $1 is highlighted" ui_measure_rows "$1"
    fi
}

# No row of the list shows the highlight.
e2e_nothing_highlighted() {
    local lx ly lw lh
    read -r lx ly lw lh <<<"$UI_LIST_FRAME"
    read -r lx ly < <(ui_at "$lx" "$ly")
    [ "$("$JV_SCREEN" count "${1:-screen}" "$lx" "$ly" $((lw - 20)) "$lh" \
        $UI_HIGHLIGHT_COLOUR $UI_HIGHLIGHT_TOLERANCE)" -lt 20 ]
}

# A fresh start: the alert, "Go For It", the catalogue, the window.
e2e_open_with_new_catalogue() {
    e2e_start_and_answer 1
    e2e_attach_window 0
}

e2e_close() {
    ui_close
    ui_wait_exit 15
}

e2e_ended_by_itself() {
    ui_wait_exit 15 && [ "$launcher_status" = 0 ]
}

e2e_ended_well() {
    e2e_close && [ "$launcher_status" = 0 ]
}

# e2e_launch_is N WORD...: launch N (from 1) of the stand-in got exactly
# these words: the program's name, then its arguments.
e2e_launch_is() {
    local number=$1
    shift
    local expected="$e2e_root/expected-launch"
    { printf '%s\0' "$@"; printf '\n'; } >"$expected"
    sed -n "${number}p" "$arcade/launches.log" | cmp -s - "$expected"
}

# The stand-in's runs so far, one a line: the program's name and its arguments.
e2e_calls() {
    cut -f 3- "$arcade/calls.log"
}

e2e_launch_count() {
    if [ -e "$arcade/launches.log" ]; then
        wc -l <"$arcade/launches.log"
    else
        echo 0
    fi
}

e2e_launches_reach() {
    [ "$(e2e_launch_count)" -ge "$1" ]
}

e2e_output_has() {
    grep -qxF -- "$1" "$launcher_out"
}

# The game the stand-in runs ends when the test says so.
e2e_hold_games() {
    mkfifo "$arcade/gate"
}

e2e_end_game() {
    timeout 5 sh -c 'echo end >"$1"' sh "$arcade/gate"
}

e2e_game_over() {
    grep -q " is over\$" "$launcher_out"
}

e2e_game_over_count() {
    grep -c " is over\$" "$launcher_out"
}

# Whether the screen shows PICTURE (a PNG) in the screen box, stretched to
# it, within 5 seconds.
e2e_box_shows() {
    local box
    box=$(ui_screen_box) || return 1
    "$JV_SCREEN" wait 5000 difference screen $box "$1" $UI_SCREEN_BOX_INSET -lt 20 >/dev/null
}

# The mean difference between the screen box and PICTURE, now.
e2e_box_difference() {
    local box
    box=$(ui_screen_box) || return 1
    "$JV_SCREEN" difference screen $box "$1" $UI_SCREEN_BOX_INSET
}

# The darkest pixel of a row of the list: 0 for black text, about 190 for
# greyed text, 255 for an empty row.
e2e_row_darkest() {
    local band
    read -ra band < <(ui_row_band "$1")
    "$JV_SCREEN" darkest "${2:-screen}" "${band[@]}"
}

e2e_row_is_black() {
    [ "$(e2e_row_darkest "$@")" -lt 100 ]
}

e2e_row_is_grey() {
    local darkest
    darkest=$(e2e_row_darkest "$@")
    [ "$darkest" -ge 150 ] && [ "$darkest" -lt 250 ]
}

e2e_row_is_empty() {
    [ "$(e2e_row_darkest "$@")" -ge 250 ]
}

e2e_row_is_highlighted() {
    local x y w h
    read -r x y w h < <(ui_row_band "$1")
    [ "$("$JV_SCREEN" count "${2:-screen}" "$x" "$y" "$w" "$h" \
        $UI_HIGHLIGHT_COLOUR $UI_HIGHLIGHT_TOLERANCE)" -ge $((w * h / 2)) ]
}

e2e_wait_highlighted() {
    wait_until 5 e2e_row_is_highlighted "$1"
}

# A control of the Mame Config page is ticked when its box holds dark
# pixels around its middle; a radio button likewise.
e2e_ticked() {
    local x y
    read -r x y < <(ui_mame_control "$1")
    [ "$("$JV_SCREEN" darkest "${2:-screen}" $((x - 3)) $((y - 3)) 7 7)" -lt 100 ]
}

e2e_wait_ticked() {
    wait_until 5 e2e_ticked "$1"
}

e2e_radio_on() {
    local x y
    read -r x y < <(ui_radio "$1")
    [ "$("$JV_SCREEN" darkest "${2:-screen}" $((x - 3)) $((y - 3)) 7 7)" -lt 100 ]
}

# e2e_colour_at X Y R G B: the window's content point (X, Y) shows the colour.
e2e_colour_at() {
    local x y
    read -r x y < <(ui_at "$1" "$2")
    [ "$("$JV_SCREEN" pixel "${6:-screen}" "$x" "$y")" = "$3 $4 $5" ]
}

# The right end of the dark text in a line of the Game Information box,
# LINE 0 to 3, in the box's coordinates; 0 when the line holds none.
e2e_info_text_end() {
    local px py
    read -r px py < <(ui_page_origin "$UI_INFO_PAGE_COLOUR" "${2:-screen}")
    # The box (3, 264) on the page; each line at its frame in the box.
    local tops=(10 35 56 77)
    local x=$((px + 3 + 5)) y=$((py + 264 + ${tops[$1]})) bounds
    bounds=$("$JV_SCREEN" bounds "${2:-screen}" "$x" "$y" 264 16 0 0 0 100) || {
        echo 0
        return
    }
    local bx _by bw _bh
    read -r bx _by bw _bh <<<"$bounds"
    echo $((bx + bw - x))
}

# The right end of the dark text in the status line, in the window's
# coordinates; 0 when it holds none.
e2e_status_text_end() {
    local x y bounds
    read -r x y < <(ui_at 10 499)
    bounds=$("$JV_SCREEN" bounds screen "$x" "$y" 205 17 0 0 0 100) || {
        echo 0
        return
    }
    local bx _by bw _bh
    read -r bx _by bw _bh <<<"$bounds"
    echo $((bx + bw - UI_X))
}

# Whether the screen box holds no picture: its inside shows the page colour,
# and its label ("No Screen Shot") dark text at its top.
e2e_box_empty() {
    local x y w h inset=$UI_SCREEN_BOX_INSET
    read -r x y w h < <(ui_screen_box "${1:-screen}") || return 1
    local inside=$(((w - 2 * inset) * (h - 2 * inset - 20)))
    [ "$("$JV_SCREEN" count "${1:-screen}" $((x + inset)) $((y + inset + 20)) $((w - 2 * inset)) \
        $((h - 2 * inset - 20)) $UI_INFO_PAGE_COLOUR 0)" -ge $((inside * 95 / 100)) ] &&
        [ "$("$JV_SCREEN" darkest "${1:-screen}" "$x" "$y" $((w / 2)) 20)" -lt 100 ]
}

e2e_status_end_is() {
    [ "$(e2e_status_text_end)" -eq "$1" ]
}

e2e_info_end_is() {
    [ "$(e2e_info_text_end "$1")" -eq "$2" ]
}

e2e_game_over_count_reaches() {
    [ "$(e2e_game_over_count)" -ge "$1" ]
}
