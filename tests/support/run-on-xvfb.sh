#!/usr/bin/env bash
# Runs a command on an X server of its own: unlike the offscreen platform, X has the primary
# selection that the middle button pastes. The server picks a free display itself, so that
# tests run side by side do not race for one.
set -uo pipefail
ready=$(mktemp -u)
mkfifo "$ready"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$ready" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
read -r display <"$ready"
rm -f "$ready"
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
