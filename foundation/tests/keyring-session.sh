#!/bin/sh
# Runs a command against a private Secret Service: call it under
# dbus-run-session. It starts an unlocked gnome-keyring
# in a throw-away home, so that no keyring of the user is touched.
# The keyring's password is a fixed throw-away text: the keyring only lives
# for the session.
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
    # Anything the bus starts on demand must see the throw-away home too.
    dbus-update-activation-environment HOME XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME \
        XDG_RUNTIME_DIR >/dev/null 2>&1 || true
    # The login keyring is created unlocked with a throw-away password.
    printf 'quindra-test' | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null
    # The daemon takes its bus name after it has forked: wait for it.
    tries=0
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null \
            | grep -q 'boolean true'; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            echo "gnome-keyring did not come up" >&2
            exit 1
        fi
        sleep 0.05
    done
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
