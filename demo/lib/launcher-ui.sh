# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Its names are for the scripts that source it.
# shellcheck disable=SC2034
# Acting on the launcher's window as a user does, with xdotool, and finding
# its parts on the screen. Sourced by bash scripts after xdisplay.sh; needs
# JV_SCREEN, the path of the jv-screen program.
#
# Places come from the window's layout: its content area stands where the
# window manager put it, and every view lies at its frame inside it (the game
# list at (10, 10), the launch box at (220, 10), the tab view at (220, 100)).
# What the toolkit decides (row height, tab bar, widget sizes) is measured on
# the screen instead: the selected row's highlight, the tabs' outlines, the
# page colours.

readonly UI_WINDOW_TITLE="Joyvault Version 1.0"
readonly UI_ALERT_TITLE="romalert"
# The view colours of the game view and of the three tab pages.
readonly UI_GAME_VIEW_COLOUR="155 155 255"
readonly UI_INFO_PAGE_COLOUR="155 255 155"
readonly UI_MAME_PAGE_COLOUR="155 245 155"
readonly UI_FILTERS_PAGE_COLOUR="155 235 155"
readonly UI_LIST_FRAME="10 10 191 471"
readonly UI_TAB_VIEW_FRAME="220 100 473 413"
readonly UI_SCREEN_BOX_SIZE="224 256"
# Inside the screen box, clear of the frame the box draws over its picture.
readonly UI_SCREEN_BOX_INSET=8
# Toolkits draw the selected row in their own highlight colour; anything this
# far from white and saturated enough counts.
readonly UI_HIGHLIGHT_COLOUR="48 140 198"
readonly UI_HIGHLIGHT_TOLERANCE=60

launcher_pid=""
launcher_status=""

ui_log() {
    printf '%s\n' "$*"
}

# ui_start_launcher ARCADE OUT ERR: starts ARCADE/joyvault in the background.
ui_start_launcher() {
    "$1/joyvault" >"$2" 2>"$3" &
    launcher_pid=$!
    launcher_status=""
}

ui_launcher_exited() {
    ! kill -0 "$launcher_pid" 2>/dev/null
}

# ui_wait_exit SECONDS: waits for the launcher to end; its status goes to
# launcher_status.
ui_wait_exit() {
    [ -n "$launcher_pid" ] || return 1
    if ! wait_until "$1" ui_launcher_exited; then
        return 1
    fi
    local status=0
    wait "$launcher_pid" || status=$?
    launcher_status=$status
    launcher_pid=""
}

ui_stop_launcher() {
    [ -n "$launcher_pid" ] || return 0
    xdisplay_stop_process "$launcher_pid"
    launcher_pid=""
}

# ui_find_window TITLE SECONDS: prints the id of the shown window named TITLE.
ui_find_window() {
    local found deadline=$((SECONDS + $2))
    while :; do
        found=$(timeout "$((deadline - SECONDS + 1))" \
            xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$found" ] && break
        # A window that goes while xdotool looks (the build's progress window)
        # ends its search early: look again until the time is up.
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
    printf '%s\n' "$found"
}

# ui_window_geometry ID: prints X Y WIDTH HEIGHT of the window's content area.
ui_window_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $4 }
        /Absolute upper-left Y:/ { y = $4 }
        /^ *Width:/ { w = $2 }
        /^ *Height:/ { h = $2 }
        END { print x, y, w, h }'
}

ui_click() {
    xdotool mousemove --sync "$1" "$2" click 1
}

ui_double_click() {
    xdotool mousemove --sync "$1" "$2" click --repeat 2 --delay 120 1
}

ui_key() {
    xdotool key --clearmodifiers "$@"
}

ui_type() {
    xdotool type --delay 20 "$1"
}

# ui_alert_buttons ID: prints the centre of each of the alert's buttons,
# "X Y" a line, in their order from the left: the lowest thing drawn at the
# alert's right is the last button's height band, and along a line just under
# its top edge (above the labels, where the buttons' faces are lightest) the
# buttons are the stretches unlike the alert's background.
ui_alert_buttons() {
    local x y w h
    read -r x y w h < <(ui_window_geometry "$1")
    local background
    background=$("$JV_SCREEN" pixel screen $((x + 2)) $((y + h - 2))) || return 1
    local column=$((x + w - 20))
    local vertical
    vertical=$("$JV_SCREEN" stretches screen "$column" "$y" 1 "$h" $background 2) || return 1
    local band_top band_height
    read -r band_top band_height < <(printf '%s\n' "$vertical" | awk '{ print $(NF - 1), $NF }')
    local middle=$((band_top + band_height / 2))
    "$JV_SCREEN" stretches screen "$x" $((band_top + 2)) "$w" 1 $background 2 |
        awk -v y="$middle" '{ for (i = 1; i < NF; i += 2) print int($i + $(i + 1) / 2), y }'
}

# ui_alert_press ID INDEX: clicks the alert's button INDEX (0 is the first).
ui_alert_press() {
    local centre
    centre=$(ui_alert_buttons "$1" | sed -n "$(($2 + 1))p")
    [ -n "$centre" ] || return 1
    ui_click $centre
}

# ui_attach ID: notes where the launcher's window is, in UI_X and UI_Y.
ui_attach() {
    UI_WINDOW=$1
    read -r UI_X UI_Y UI_WIDTH UI_HEIGHT < <(ui_window_geometry "$1")
}

# ui_at X Y: the screen point of a point of the window's content area.
ui_at() {
    printf '%s %s\n' $((UI_X + $1)) $((UI_Y + $2))
}

# ui_wait_painted SECONDS: until the game view and the list are painted.
ui_wait_painted() {
    local bx by lx ly
    read -r bx by < <(ui_at 217 60)
    read -r lx ly < <(ui_at 12 460)
    "$JV_SCREEN" wait $(($1 * 1000)) count screen "$bx" "$by" 1 1 $UI_GAME_VIEW_COLOUR 0 -ge 1 \
        >/dev/null &&
        "$JV_SCREEN" wait $(($1 * 1000)) count screen "$lx" "$ly" 1 1 255 255 255 8 -ge 1 >/dev/null
}

# ui_page_origin COLOUR: prints the screen point where the tab page of that
# colour begins (its top-left corner is never covered by a control).
ui_page_origin() {
    local tx ty tw th
    read -r tx ty tw th <<<"$UI_TAB_VIEW_FRAME"
    read -r tx ty < <(ui_at "$tx" "$ty")
    "$JV_SCREEN" bounds "${2:-screen}" "$tx" "$ty" "$tw" "$th" $1 0 | awk '{ print $1, $2 }'
}

# ui_wait_page COLOUR SECONDS: until the page of that colour shows.
ui_wait_page() {
    local tx ty tw th
    read -r tx ty tw th <<<"$UI_TAB_VIEW_FRAME"
    read -r tx ty < <(ui_at "$tx" "$ty")
    "$JV_SCREEN" wait $(($2 * 1000)) count screen "$tx" "$ty" "$tw" "$th" $1 0 -ge 10000 >/dev/null
}

# ui_tab_centre INDEX: prints a point on tab 0 ("Game Info"), 1 ("Mame
# Config") or 2 ("Filters"). The tabs touch, so they are told apart by their
# labels: along a line through the labels, the stretches darker than any tab's
# face but a pixel wide (where two tabs meet), with a gap wider than a
# blank between one label and the next.
ui_tab_centre() {
    local tx ty tw th
    read -r tx ty tw th <<<"$UI_TAB_VIEW_FRAME"
    local bx by
    read -r bx by < <(ui_at "$tx" $((ty + 8)))
    local bar_start bar_length
    read -r bar_start bar_length < <("$JV_SCREEN" stretches screen "$bx" "$by" "$tw" 1 \
        $UI_GAME_VIEW_COLOUR 0 | awk '{ print $1, $2 }')
    [ -n "$bar_length" ] || return 1
    local ly=$((by + 5))
    "$JV_SCREEN" stretches screen $((bar_start + 3)) "$ly" $((bar_length - 6)) 1 \
        234 234 234 30 |
        awk -v y="$ly" -v want="$1" '{
            label = -1
            for (i = 1; i < NF; i += 2) {
                # A stretch one pixel wide is where two tabs meet.
                if ($(i + 1) < 2) continue
                if (label < 0 || $i - end > 12) { label++; first[label] = $i }
                end = $i + $(i + 1)
                last[label] = end
            }
            if (want <= label) print int((first[want] + last[want]) / 2), y
        }'
}

# ui_choose_tab INDEX COLOUR: clicks the tab and waits for its page.
ui_choose_tab() {
    local centre
    centre=$(ui_tab_centre "$1")
    [ -n "$centre" ] || return 1
    ui_click $centre
    ui_wait_page "$2" 5
}

# ui_measure_rows SELECTED: finds the rows from the highlight of the row
# SELECTED, which must be selected and shown; sets UI_ROW0 (the screen y of
# row 0's top) and UI_ROW_HEIGHT.
ui_measure_rows() {
    local lx ly lw lh
    read -r lx ly lw lh <<<"$UI_LIST_FRAME"
    read -r lx ly < <(ui_at "$lx" "$ly")
    local band
    band=$("$JV_SCREEN" band "${2:-screen}" "$lx" "$ly" $((lw - 20)) "$lh" \
        $UI_HIGHLIGHT_COLOUR $UI_HIGHLIGHT_TOLERANCE) || return 1
    local top height
    read -r top height <<<"$band"
    UI_ROW_HEIGHT=$height
    UI_ROW0=$((top - $1 * height))
}

# ui_row_centre ROW: prints a point inside row ROW of the list.
ui_row_centre() {
    local lx ly
    read -r lx ly < <(ui_at 10 10)
    printf '%s %s\n' $((lx + 40)) $((UI_ROW0 + $1 * UI_ROW_HEIGHT + UI_ROW_HEIGHT / 2))
}

# ui_row_band ROW: prints X Y W H of row ROW on the screen, clear of the
# scroll bar.
ui_row_band() {
    local lx ly lw lh
    read -r lx ly lw lh <<<"$UI_LIST_FRAME"
    read -r lx ly < <(ui_at "$lx" "$ly")
    printf '%s %s %s %s\n' "$lx" $((UI_ROW0 + $1 * UI_ROW_HEIGHT)) $((lw - 20)) "$UI_ROW_HEIGHT"
}

# ui_screen_box [IMAGE]: prints X Y W H of the screen box on the Info page.
ui_screen_box() {
    local px py
    read -r px py < <(ui_page_origin "$UI_INFO_PAGE_COLOUR" "${1:-screen}") || return 1
    [ -n "$px" ] || return 1
    printf '%s %s %s\n' $((px + 3)) $((py + 3)) "$UI_SCREEN_BOX_SIZE"
}

# ui_mame_control NAME: prints a point on a control of the Mame Config page,
# from its frame on the page: the check boxes at their box, the fields in
# their text.
ui_mame_control() {
    local px py
    read -r px py < <(ui_page_origin "$UI_MAME_PAGE_COLOUR") || return 1
    case "$1" in
        tweak) printf '%s %s\n' $((px + 7)) $((py + 8)) ;;
        resolution) printf '%s %s\n' $((px + 7)) $((py + 34)) ;;
        x_res) printf '%s %s\n' $((px + 60)) $((py + 60)) ;;
        y_res) printf '%s %s\n' $((px + 60)) $((py + 86)) ;;
        scanlines) printf '%s %s\n' $((px + 7)) $((py + 112)) ;;
        stretch) printf '%s %s\n' $((px + 7)) $((py + 138)) ;;
        sound) printf '%s %s\n' $((px + 7)) $((py + 164)) ;;
        window) printf '%s %s\n' $((px + 7)) $((py + 190)) ;;
        own) printf '%s %s\n' $((px + 7)) $((py + 226)) ;;
        *) return 1 ;;
    esac
}

# ui_radio NAME: prints a point on the radio button "mame" or "xmame".
ui_radio() {
    case "$1" in
        mame) ui_at 232 35 ;;
        xmame) ui_at 232 60 ;;
        *) return 1 ;;
    esac
}

# ui_set_field NAME TEXT: replaces the text of field x_res or y_res and
# commits it with Enter.
ui_set_field() {
    local point
    point=$(ui_mame_control "$1") || return 1
    ui_click $point
    ui_key ctrl+a
    ui_type "$2"
    ui_key Return
}

# ui_close: asks the window manager to close the launcher's window.
ui_close() {
    xdotool windowactivate --sync "$UI_WINDOW" key --clearmodifiers alt+F4
}

# ui_shot FILE: saves what the screen shows.
ui_shot() {
    "$JV_SCREEN" grab "$1"
}
