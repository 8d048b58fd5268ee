#!/usr/bin/env bash
# A storm of real X events through the editor. The sanitizer build runs under Xvfb with a
# full-size model (1000 vertices, 1000 faces); xdotool sends random pointer, wheel and key events
# over the drawing area, the panel and the tool bar, and closes every dialog that opens. At the
# end the model is saved through the File menu (Save As), and the saved listing must load back
# clean and reach its fixed point (load, save, load, save gives the same bytes). The editor must
# be alive throughout, with no sanitizer report.
#   scripts/storm.sh [--events N] [--rounds R] [--seed S] [--build DIR] [--keep]
# Defaults: 10000 events, 1 round, a random seed, build-sanitize (built when missing). Each round
# starts the editor afresh. As root the editor runs as nobody, so that clicks that land in a file
# dialog cannot change anything outside the storm's own folder.
set -euo pipefail
cd "$(dirname "$0")/.."

events=10000
rounds=1
seed=$((RANDOM * 32768 + RANDOM))
build=build-sanitize
inside=""
keep=0
while [ $# -gt 0 ]; do
    case "$1" in
        --events) events=$2; shift ;;
        --rounds) rounds=$2; shift ;;
        --seed) seed=$2; shift ;;
        --build) build=$2; shift ;;
        --keep) keep=1 ;;  # keeps each round's folder: the model, the saved listing, the logs
        --inside) inside=$2; shift ;;  # the storm folder, when run under Xvfb by this script
        *) echo "storm.sh: unknown argument '$1'" >&2; exit 2 ;;
    esac
    shift
done
build=$(cd "$build" 2>/dev/null && pwd || echo "$PWD/$build")

fail() {
    echo "storm: $*" >&2
    exit 1
}

# ------------------------------------------------------------------ set-up, outside Xvfb

# A full-size model on a 40 x 25 grid: 936 quads and 64 triangles use every vertex; a few
# coordinates sit at the clamp and just above the zeroing threshold.
full_model() {
    awk 'BEGIN {
        printf "\047QMR1\r\nDATA 1000\r\n"
        for (i = 0; i < 1000; i++) {
            c = i % 40; r = int(i / 40)
            x = c * 8 - 156; y = r * 10 - 120; z = ((c * 7 + r * 3) % 11) * 4 - 20
            if (i == 0) x = -1024
            if (i == 999) x = 1024
            if (i == 500) z = "1.00001E-5"
            printf "DATA %s,%s,%s\r\n", x, y, z
        }
        printf "DATA 1000\r\n"
        for (r = 0; r < 24; r++)
            for (c = 0; c < 39; c++) {
                a = r * 40 + c
                printf "DATA ,(%d,%d,%d,%d)\r\n", a, a + 1, a + 41, a + 40
            }
        for (k = 0; k < 64; k++) {
            a = k * 15
            printf "DATA ,(%d,%d,%d)\r\n", a, a + 1, a + 40
        }
    }'
}

if [ -z "$inside" ]; then
    scripts/install-deps.sh tests
    if [ ! -x "$build/quelmora" ] || [ ! -x "$build/tools/qmr" ]; then
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELMORA_SANITIZE=ON \
            -DQUELMORA_BENCH=OFF >/dev/null
        cmake --build "$build" --target quelmora qmr
    fi
    total_events=0
    total_dialogs=0
    for round in $(seq 1 "$rounds"); do
        work=$(mktemp -d /tmp/quelmora-storm.XXXXXX)
        full_model > "$work/start.b"
        cp "$work/start.b" "$work/model.b"  # the editor's Save button may overwrite this one
        [ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$work"
        chmod 755 "$work"
        round_seed=$((seed + round))
        echo "== storm round $round of $rounds: $events events, seed $round_seed, in $work"
        xvfb-run -a -s "-ac -screen 0 1024x768x24" \
            "$0" --inside "$work" --events "$events" --seed "$round_seed" --build "$build"
        read -r sent closed < "$work/counts"
        total_events=$((total_events + sent))
        total_dialogs=$((total_dialogs + closed))
        [ "$keep" = 1 ] || rm -rf "$work"
    done
    echo "storm: clean; $total_events events in $rounds rounds, $total_dialogs dialogs closed"
    exit 0
fi

# ------------------------------------------------------------------ one round, under Xvfb

work=$inside
RANDOM=$seed
editor_pid=""
cleanup() { [ -z "$editor_pid" ] || kill "$editor_pid" 2>/dev/null || true; }
trap cleanup EXIT

as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
    if ! "${as_user[@]}" test -x "$build/quelmora"; then
        echo "storm: nobody cannot run $build/quelmora; the editor runs as root" >&2
        as_user=()
    fi
fi

require_alive() {
    kill -0 "$editor_pid" 2>/dev/null || { tail -n 40 "$work/editor.log" >&2; fail "the editor ended ($1)"; }
    ! grep -q -E 'ERROR: AddressSanitizer|runtime error:' "$work/editor.log" ||
        { cat "$work/editor.log" >&2; fail "sanitizer report ($1)"; }
}

start_editor() {
    mkdir -p "$work/runtime"
    chmod 700 "$work/runtime"
    [ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$work/runtime"
    (cd "$work" && exec env HOME="$work" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
        ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "${as_user[@]}" "$build/quelmora" model.b) > "$work/editor.log" 2>&1 &
    editor_pid=$!
    main_window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$editor_pid" --name 'Quelmora' | head -n 1) ||
        fail "no editor window"
    xdotool windowmove --sync "$main_window" 0 0 || true
    eval "$(xdotool getwindowgeometry --shell "$main_window")"
    # The window is the menu bar, the 49-pixel panel with the tool bar on top, and the
    # 602 x 346 drawing area.
    left=$X
    panel_top=$((Y + HEIGHT - 346 - 49))
    area_top=$((Y + HEIGHT - 346))
    [ "$panel_top" -gt "$Y" ] || fail "unexpected window geometry ${WIDTH}x${HEIGHT}"
}

# Closes every visible window of the editor but the main one and its tool tips: message boxes,
# file dialogs, the options dialog. Escape cancels each of them.
dialogs_closed=0
close_dialogs() {
    local window WIDTH HEIGHT
    for window in $(xdotool search --onlyvisible --pid "$editor_pid" 2>/dev/null); do
        [ "$window" != "$main_window" ] || continue
        eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
        [ "${HEIGHT:-0}" -ge 60 ] || continue  # a tool tip, which goes by itself
        xdotool windowfocus "$window" key --delay 1 Escape 2>/dev/null || true
        dialogs_closed=$((dialogs_closed + 1))
    done
}

# A random point over the drawing area (mostly), the panel and tool bar, or just outside them.
random_point() {
    local where=$((RANDOM % 100))
    on_tool_bar=0
    if [ "$where" -lt 70 ]; then
        point="$((left + RANDOM % 602)) $((area_top + RANDOM % 346))"
    elif [ "$where" -lt 80 ]; then
        point="$((left + RANDOM % 602)) $((panel_top + 1 + RANDOM % 28))"
        on_tool_bar=1
    elif [ "$where" -lt 95 ]; then
        point="$((left + RANDOM % 602)) $((panel_top + RANDOM % 49))"
    else
        # xdotool would take a negative coordinate for an option
        point="$((left + RANDOM % 612)) $((panel_top > 5 ? panel_top - 5 + RANDOM % 410 : RANDOM % 410))"
    fi
}

# Keys without Alt, so no menu opens: nothing the editor binds but what a user might press.
keys=(Escape Return space Tab Delete BackSpace Up Down Left Right Shift_L Control_L a z 1 F2 ctrl+z)

# One random event as xdotool words.
random_event() {
    local kind=$((RANDOM % 100)) button=$((RANDOM % 10 < 6 ? 1 : (RANDOM % 4 == 0 ? 2 : 3)))
    random_point
    if [ "$on_tool_bar" = 1 ] && [ "$kind" -lt 50 ]; then
        event="mousemove $point click 1"  # buttons act on a whole click
    elif [ "$kind" -lt 45 ]; then
        event="mousemove $point"
    elif [ "$kind" -lt 60 ]; then
        event="mousemove $point mousedown $button"
    elif [ "$kind" -lt 75 ]; then
        event="mousemove $point mouseup $button"
    elif [ "$kind" -lt 82 ]; then
        event="mousemove $point click $button"
    elif [ "$kind" -lt 85 ]; then
        event="mousemove $point click --repeat 2 --delay 30 $button"
    elif [ "$kind" -lt 93 ]; then
        event="mousemove $point click $((RANDOM % 2 ? 4 : 5))"
    else
        event="key --delay 1 ${keys[RANDOM % ${#keys[@]}]}"
    fi
}

storm() {
    local sent=0 chunk event
    while [ "$sent" -lt "$events" ]; do
        close_dialogs
        chunk=()
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            random_event
            chunk+=($event)
        done
        xdotool "${chunk[@]}" 2>/dev/null || true
        sent=$((sent + 10))
        # Lets the editor keep up, so a dialog is closed before many events reach it.
        sleep 0.02
        [ $((sent % 500)) -ne 0 ] || require_alive "after $sent events"
    done
    events_sent=$sent
}

# Save As from the File menu, to a name that does not exist yet.
save_through_menu() {
    xdotool mouseup 1 mouseup 2 mouseup 3 2>/dev/null || true
    close_dialogs
    # A right press abandons a face in progress, which would keep the menus locked.
    xdotool mousemove $((left + 300)) $((area_top + 170)) click 3 click 3
    sleep 1
    close_dialogs
    sleep 0.5
    xdotool mousemove $((left + 15)) $((Y + (panel_top - Y) / 2)) click 1
    sleep 1
    xdotool key --delay 20 a
    local dialog="" tries
    for tries in $(seq 1 60); do
        dialog=$(xdotool search --onlyvisible --pid "$editor_pid" 2>/dev/null | grep -v -x "$main_window" | head -n 1 || true)
        [ -z "$dialog" ] || break
        sleep 0.5
    done
    [ -n "$dialog" ] || fail "the Save As dialog did not open"
    sleep 0.5
    xdotool windowfocus "$dialog" type --delay 5 "$work/saved.b"
    xdotool key --delay 20 Return
    for tries in $(seq 1 60); do
        [ ! -s "$work/saved.b" ] || return 0
        sleep 0.5
    done
    fail "Save As wrote no file"
}

check_saved_listing() {
    local qmr="$build/tools/qmr"
    export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
    "$qmr" check "$work/saved.b" > "$work/check.txt" 2>&1 ||
        { cat "$work/check.txt" >&2; fail "the saved listing does not read back clean"; }
    "$qmr" convert "$work/saved.b" "$work/second.b" && "$qmr" convert "$work/second.b" "$work/third.b" ||
        fail "the saved listing does not load and save"
    cmp -s "$work/second.b" "$work/third.b" || fail "the saved listing does not reach its fixed point"
    local changed=unchanged
    cmp -s "$work/start.b" "$work/saved.b" || changed=changed
    echo "saved listing: $("$qmr" info "$work/saved.b" | tr '\n' ' ')(model $changed by the storm)"
}

start_editor
storm
require_alive "after the storm"
save_through_menu
require_alive "after saving"
kill "$editor_pid"
wait "$editor_pid" 2>/dev/null || true
editor_pid=""
check_saved_listing
echo "$events_sent $dialogs_closed" > "$work/counts"
echo "round clean: $events_sent events, $dialogs_closed dialogs closed"
