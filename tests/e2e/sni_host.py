#!/usr/bin/env python3
"""A small StatusNotifierItem host for the tests: it takes the watcher's name
on the session bus, as a panel's status tray does, records the icons that
register, and works their menus over D-Bus (dbusmenu) as a panel does when
the user opens the menu and chooses an entry.

Usage: sni_host.py serve STATE_FILE     run the watcher until killed; every
                                       registered item is appended to
                                       STATE_FILE as "BUS_NAME OBJECT_PATH"
       sni_host.py menu STATE_FILE     print the menu of the item registered
                                       last: TYPE, LABEL and 1 when checked,
                                       separated by tabs
       sni_host.py click STATE_FILE LABEL   choose the entry with that label
       sni_host.py title STATE_FILE    print the item's title
"""
import sys

from gi.repository import Gio, GLib

WATCHER_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""


def serve(state_file):
    items = []
    open(state_file, "w").close()
    node = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML)

    def on_call(connection, sender, path, interface, method, params, invocation):
        if method == "RegisterStatusNotifierItem":
            service = params.unpack()[0]
            # An item names its object path (its bus name is the sender) or
            # its bus name (the path is then the standard one).
            if service.startswith("/"):
                bus_name, object_path = sender, service
            else:
                bus_name, object_path = service, "/StatusNotifierItem"
            items.append(bus_name + object_path)
            with open(state_file, "a") as f:
                f.write("%s %s\n" % (bus_name, object_path))
            connection.emit_signal(None, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                   "StatusNotifierItemRegistered", GLib.Variant("(s)", (bus_name + object_path,)))
        invocation.return_value(None)

    def on_get(connection, sender, path, interface, prop):
        if prop == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", items)
        if prop == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", True)
        if prop == "ProtocolVersion":
            return GLib.Variant("i", 0)
        return None

    def on_bus(connection, name):
        connection.register_object("/StatusNotifierWatcher", node.interfaces[0], on_call, on_get, None)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.kde.StatusNotifierWatcher", Gio.BusNameOwnerFlags.NONE,
                     on_bus, None, lambda *a: sys.exit("the watcher's name is taken"))
    GLib.MainLoop().run()


def last_item(state_file):
    lines = [l.split() for l in open(state_file) if l.strip()]
    if not lines:
        sys.exit("no item registered")
    return lines[-1]


def bus():
    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


def item_property(bus_name, path, prop):
    reply = bus().call_sync(bus_name, path, "org.freedesktop.DBus.Properties", "Get",
                            GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", prop)),
                            GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, 5000, None)
    return reply.unpack()[0]


def menu_entries(bus_name, menu_path):
    b = bus()
    b.call_sync(bus_name, menu_path, "com.canonical.dbusmenu", "AboutToShow", GLib.Variant("(i)", (0,)),
                None, Gio.DBusCallFlags.NONE, 5000, None)
    reply = b.call_sync(bus_name, menu_path, "com.canonical.dbusmenu", "GetLayout",
                        GLib.Variant("(iias)", (0, -1, [])), None, Gio.DBusCallFlags.NONE, 5000, None)
    revision, layout = reply.unpack()
    _, _, children = layout
    entries = []
    for child in children:
        cid, props, _ = child
        if not props.get("visible", True):
            continue
        kind = props.get("type", "standard")
        label = props.get("label", "").replace("_", "")
        checked = 1 if props.get("toggle-state", 0) == 1 else 0
        if props.get("toggle-type", "") == "checkmark":
            kind = "checkmark"
        entries.append((cid, kind, label, checked))
    return entries


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    cmd, state_file = argv[1], argv[2]
    if cmd == "serve":
        serve(state_file)
        return 0
    bus_name, path = last_item(state_file)
    if cmd == "title":
        print(item_property(bus_name, path, "Title"))
        return 0
    menu_path = item_property(bus_name, path, "Menu")
    entries = menu_entries(bus_name, menu_path)
    if cmd == "menu":
        for _, kind, label, checked in entries:
            print("%s\t%s\t%d" % (kind, label, checked))
        return 0
    if cmd == "click":
        for cid, kind, label, _ in entries:
            if label == argv[3]:
                bus().call_sync(bus_name, menu_path, "com.canonical.dbusmenu", "Event",
                                GLib.Variant("(isvu)", (cid, "clicked", GLib.Variant("i", 0), 0)), None,
                                Gio.DBusCallFlags.NONE, 5000, None)
                return 0
        sys.exit("no entry labelled %r" % argv[3])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
