#!/bin/sh
# SPDX-License-Identifier: MIT
# A stand-in for the MAME emulator, for the tests and the demo arcade: copied
# as "mame" into a folder of its own, with "xmame.SDL" a link to it. It knows
# no games of its own; the files beside it say what it does:
#   listing-x     what "mame -x" prints, byte for byte; without one, nothing
#   ending-x      shell run once that listing is out: an exit status, a
#                 signal, a hang ("mame GAME" looks for endingGAME likewise)
#   verify-NAME   how -verifyroms answers for NAME: its exit status on the
#                 first line, then what it prints; a name without one is not
#                 found, as MAME words it
#   verify-hold   the next -verifyroms run sleeps until it is ended
#   gate          a named pipe: a game goes on until a line comes through it
# Without a gate a game plays for JV_STANDIN_SECONDS, when that is set.
#
# It keeps its logs beside itself, for whoever checks on it:
#   calls.log     every run: its process id, its current folder and the
#                 program's name with its arguments joined by blanks, the
#                 three separated by tabs
#   launches.log  every game launch: the program's name and each argument,
#                 each ended by a NUL, the launch by a line feed, so that
#                 arguments holding blanks or quotes come back whole
# and, of -verifyroms, the last run's -rompath (verify-rompath), its nice
# value and scheduling policy (verify-priority) and a held run's process id
# (verify-held).
here=${0%/*}
program=${0##*/}
printf '%s\t%s\t%s\n' $$ "$PWD" "$program $*" >>"$here/calls.log"

if [ "$1" = -verifyroms ]; then
    shift
    if [ "$1" = -rompath ]; then
        printf '%s\n' "$2" >"$here/verify-rompath"
        shift 2
    fi
    awk '{ print $19, $41 }' /proc/$$/stat >"$here/verify-priority"
    if [ -f "$here/verify-hold" ]; then
        rm -f "$here/verify-hold"
        echo $$ >"$here/verify-held"
        sleep 30
    fi
    status=0
    for name in "$@"; do
        if [ -f "$here/verify-$name" ]; then
            {
                read -r code
                cat
            } <"$here/verify-$name"
            [ "$code" = 1 ] && exit 1
            [ "$code" -gt "$status" ] && status=$code
        else
            # Said of a name asked alone, silent among several, as MAME does.
            [ $# -eq 1 ] && echo "romset \"$name\" not found!"
            [ 2 -gt "$status" ] && status=2
        fi
    done
    exit $status
fi

case "$1" in
    -*) ;;
    *)
        { printf '%s\0' "$program" "$@"; printf '\n'; } >>"$here/launches.log"
        printf '%s (stand-in): running %s\n' "$program" "$*"
        if [ -p "$here/gate" ]; then
            read -r _ <"$here/gate"
        elif [ -n "${JV_STANDIN_SECONDS:-}" ]; then
            sleep "$JV_STANDIN_SECONDS"
        fi
        printf '%s (stand-in): %s is over\n' "$program" "$1"
        ;;
esac
if [ -f "$here/listing$1" ]; then cat "$here/listing$1"; fi
# shellcheck disable=SC1090 # what the test wrote beside it
if [ -f "$here/ending$1" ]; then . "$here/ending$1"; fi
exit 0
