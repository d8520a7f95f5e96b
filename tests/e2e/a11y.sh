# Sourced first by the end-to-end tests that work windows through the
# accessibility bus (AT-SPI): the test runs again inside a session bus of its
# own, which carries the accessibility bus.  Then lib.sh is sourced, and
# join_a11y_bus lets the programs of the test join the bus (e2e_setup then
# starts it); UI drives tests/e2e/atspi_ui.py.
if [ -z "${KLAVO_E2E_BUS:-}" ]; then
    export KLAVO_E2E_BUS=1
    exec dbus-run-session -- bash "$0" "$@"
fi

join_a11y_bus() {
    unset NO_AT_BRIDGE
    E2E_DIR=$(cd "$(dirname "$0")" && pwd)
    KLAVO_BIN=$(readlink -f "$KLAVO_BIN")
}

UI() { /usr/bin/python3 "$E2E_DIR/atspi_ui.py" "$@"; }
