#!/bin/sh
# wayland_window.sh ORVALEN: starts the window under a headless weston of its
# own, sees it shown (a titled toplevel with a buffer), and ends it as a
# logout does.
set -eu
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v weston >/dev/null || fail "weston is not installed (scripts/install-deps.sh)"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvalen-wayland.XXXXXX")
chmod 700 "$scratch"
weston_pid=""
window_pid=""
cleanup() {
  [ -n "$window_pid" ] && kill -KILL "$window_pid" 2>/dev/null
  [ -n "$weston_pid" ] && kill -TERM "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# A socket of its own in a runtime folder of its own: tests run side by side.
export XDG_RUNTIME_DIR=$scratch
export WAYLAND_DISPLAY=orvalen-$$
unset DISPLAY
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
  --no-config >"$scratch/weston.log" 2>&1 &
weston_pid=$!
i=0
until [ -S "$scratch/$WAYLAND_DISPLAY" ]; do
  i=$((i + 1)); [ $i -lt 250 ] || { cat "$scratch/weston.log" >&2; fail "weston never started"; }
  kill -0 "$weston_pid" 2>/dev/null || { cat "$scratch/weston.log" >&2; fail "weston ended"; }
  sleep 0.02
done

mkdir -p "$scratch/config/orvalen"
printf '[GPS]\nPort=0\n[Compas]\nImage=\n' >"$scratch/config/orvalen/orvalen.ini"
(cd "$scratch" && XDG_CONFIG_HOME=$scratch/config QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
   exec "$program" local=IO91WM) 2>"$scratch/protocol" &
window_pid=$!
i=0
until grep -q 'xdg_toplevel@[0-9]*\.set_title("Orvalen' "$scratch/protocol" &&
      grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$scratch/protocol"; do
  i=$((i + 1)); [ $i -lt 500 ] || fail "the window was never shown: $(grep -v '^\[' "$scratch/protocol")"
  kill -0 "$window_pid" 2>/dev/null || fail "the window ended: $(grep -v '^\[' "$scratch/protocol")"
  sleep 0.02
done
kill -TERM "$window_pid"
status=0; wait "$window_pid" || status=$?
window_pid=""
[ $status -eq 0 ] || fail "exit status $status after SIGTERM: $(grep -v '^\[' "$scratch/protocol")"
grep -q '^Local=IO91WM' "$scratch/config/orvalen/orvalen.ini" || fail "the locator was not saved"
echo "wayland window: ok"
