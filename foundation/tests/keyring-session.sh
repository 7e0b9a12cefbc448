#!/bin/sh
# Runs a command against a private Secret Service: call it under
# dbus-run-session. It starts an unlocked gnome-keyring with an empty password
# in a throw-away home, so that no keyring of the user is touched.
#   keyring-session.sh keyring <command...>   with a keyring answering
#   keyring-session.sh none <command...>      with no Secret Service at all
set -eu
mode=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
       XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
case "$mode" in
keyring)
    printf '' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    ;;
none)
    # A bus address where nobody listens: every store call fails at once
    # instead of starting a keyring through bus activation.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
    ;;
*)
    echo "unknown mode: $mode" >&2
    exit 2
    ;;
esac
export QUINDRA_KEYRING_SESSION="$mode"
"$@"
