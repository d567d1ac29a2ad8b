#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a virtual X display of its own (Xvfb), as a desktop session would give
# it, with its own home and D-Bus session bus:
#   with-x-session.sh [--ibus-hangul] [--atspi] COMMAND [ARGUMENT...]
# --ibus-hangul starts an ibus daemon whose engine is the Hangul one (in its first mode, Latin,
# until the Hangul key), and points Qt's input method at it (QT_IM_MODULE=ibus); --atspi turns the accessibility bus on
# (QT_LINUX_ACCESSIBILITY_ALWAYS_ON). The command runs with QT_QPA_PLATFORM=xcb.
# Exits 77, which the tests declare as skipped, when a program the session needs is missing.
set -u
ibus=0
atspi=0
while [ $# -gt 0 ]; do
  case "$1" in
    --ibus-hangul) ibus=1; shift ;;
    --atspi) atspi=1; shift ;;
    *) break ;;
  esac
done
skip() { echo "skipped: $*"; exit 77; }
need() { command -v "$1" >/dev/null 2>&1 || skip "$1 is not installed"; }
need Xvfb
need xdotool
need dbus-run-session
if [ $ibus -eq 1 ]; then
  need ibus-daemon
  need ibus
  [ -x /usr/libexec/ibus-memconf ] || skip "ibus-memconf is not installed"
  [ -f /usr/share/ibus/component/hangul.xml ] || skip "the ibus Hangul engine is not installed"
fi
if [ $atspi -eq 1 ]; then
  [ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own, chosen by Xvfb itself (-displayfd): two sessions started at once
# never share one, as they could when each looked for the first free number.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
display=""
for _ in $(seq 200); do
  display=$(tr -dc '0-9' <"$work/display" 2>/dev/null || true)
  [ -n "$display" ] && [ -e "/tmp/.X11-unix/X${display}" ] && break
  sleep 0.05
done
[ -n "$display" ] && [ -e "/tmp/.X11-unix/X${display}" ] || { cat "$work/xvfb.log"; echo "Xvfb did not start"; exit 1; }

export DISPLAY=":$display"
export HOME="$work/home"
export XDG_CONFIG_HOME="$work/config"
export XDG_CACHE_HOME="$work/cache"
export XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

session="$work/session.sh"
cat >"$session" <<SESSION
#!/usr/bin/env bash
set -u
if [ $ibus -eq 1 ]; then
  export IBUS_ADDRESS="unix:path=$work/ibus-socket"
  ibus-daemon --address="\$IBUS_ADDRESS" --panel=disable --emoji-extension=disable \\
    --config=/usr/libexec/ibus-memconf --cache=none >"$work/ibus.log" 2>&1 &
  daemon=\$!
  engine=""
  for _ in \$(seq 100); do
    ibus engine hangul >/dev/null 2>&1 && engine=\$(ibus engine 2>/dev/null)
    [ "\$engine" = hangul ] && break
    sleep 0.1
  done
  if [ "\$engine" != hangul ]; then
    cat "$work/ibus.log"; echo "the ibus Hangul engine did not start"; kill \$daemon; exit 1
  fi
  export QT_IM_MODULE=ibus
fi
if [ $atspi -eq 1 ]; then
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  export NO_AT_BRIDGE=0
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
  sleep 0.3
fi
"\$@"
status=\$?
[ $ibus -eq 1 ] && kill \$daemon 2>/dev/null
exit \$status
SESSION
chmod +x "$session"
dbus-run-session -- "$session" "$@"
