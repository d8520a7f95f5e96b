#include "platform/x11/x11_tray.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gio/gio.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>
#include <sys/stat.h>

#include <cstdlib>

namespace klavo {
namespace platform {
namespace x11 {

struct X11Tray::State {
    AppIndicator* indicator = nullptr;
    // A private folder with the icon's picture, where the panel reads it.
    std::string iconFolder;
    GtkWidget* menu = nullptr;
    std::function<void(int)> onCommand;

    // The watch of the panel: one session bus connection, held for the
    // program's life, and the bus's signals about the watcher's name and
    // its hosts.
    GDBusConnection* bus = nullptr;
    GCancellable* cancel = nullptr;
    guint nameWatch = 0;
    guint hostSignal = 0;
    bool watcherOwned = false;
    bool hostPresent = false;
    bool hostKnown = false;
    std::function<void(bool)> onHostChange;

    // The watch of an XEmbed tray: the tray selection's MANAGER message on
    // the root window.
    bool xembedFiltered = false;
    std::function<void()> onXEmbedTray;

    void setHostPresent(bool present) {
        if (hostKnown && present == hostPresent) return;
        hostKnown = true;
        hostPresent = present;
        if (onHostChange) onHostChange(present);
    }
};

namespace {

// The session bus can be reached without starting one: its address is in
// the environment or its socket is in the runtime folder.  (Asking the bus
// library without either makes it launch a private bus.)
bool sessionBusReachable() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat st;
    return stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

void removeIconFolder(X11Tray::State& state) {
    if (state.iconFolder.empty()) return;
    g_remove((state.iconFolder + "/klavo.png").c_str());
    g_rmdir(state.iconFolder.c_str());
    state.iconFolder.clear();
}

void onActivate(GtkMenuItem* item, gpointer data) {
    auto* state = static_cast<X11Tray::State*>(data);
    if (!state->onCommand) return;
    const int id = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "klavo-id"));
    // The handler may replace the menu (and so destroy this item): run it
    // after the signal has finished.
    auto* call = new std::pair<std::function<void(int)>, int>(state->onCommand, id);
    g_idle_add(
        [](gpointer p) -> gboolean {
            std::unique_ptr<std::pair<std::function<void(int)>, int>> c(
                static_cast<std::pair<std::function<void(int)>, int>*>(p));
            c->first(c->second);
            return G_SOURCE_REMOVE;
        },
        call);
}

constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";

// Asks the watcher whether a host is registered; the answer comes back on
// the main loop.
void askHostRegistered(X11Tray::State* state) {
    g_dbus_connection_call(
        state->bus, kWatcher, "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", kWatcher, "IsStatusNotifierHostRegistered"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, state->cancel,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            GError* error = nullptr;
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
            if (!reply) {
                // A cancelled call belongs to a tray that is gone.
                const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
                g_error_free(error);
                if (!cancelled) static_cast<X11Tray::State*>(data)->setHostPresent(false);
                return;
            }
            auto* state = static_cast<X11Tray::State*>(data);
            GVariant* value = nullptr;
            g_variant_get(reply, "(v)", &value);
            const bool registered =
                value && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
            if (value) g_variant_unref(value);
            g_variant_unref(reply);
            state->setHostPresent(state->watcherOwned && registered);
        },
        state);
}

void onWatcherAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
    auto* state = static_cast<X11Tray::State*>(data);
    state->watcherOwned = true;
    askHostRegistered(state);
}

void onWatcherVanished(GDBusConnection*, const gchar*, gpointer data) {
    auto* state = static_cast<X11Tray::State*>(data);
    state->watcherOwned = false;
    state->setHostPresent(false);
}

void onWatcherSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* member, GVariant*,
                     gpointer data) {
    auto* state = static_cast<X11Tray::State*>(data);
    if (g_strcmp0(member, "StatusNotifierHostRegistered") == 0 ||
        g_strcmp0(member, "StatusNotifierHostUnregistered") == 0)
        askHostRegistered(state);
}

void onBusReady(GObject*, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_finish(result, &error);
    if (!bus) {
        const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        g_error_free(error);
        if (!cancelled) static_cast<X11Tray::State*>(data)->setHostPresent(false);
        return;
    }
    auto* state = static_cast<X11Tray::State*>(data);
    // A bus that goes away must not end the program (the toolkit's default
    // for the shared connection).
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    state->bus = bus;
    state->hostSignal = g_dbus_connection_signal_subscribe(bus, kWatcher, kWatcher, nullptr,
                                                           "/StatusNotifierWatcher", nullptr,
                                                           G_DBUS_SIGNAL_FLAGS_NONE, onWatcherSignal, state, nullptr);
    state->nameWatch = g_bus_watch_name_on_connection(bus, kWatcher, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                                      onWatcherAppeared, onWatcherVanished, state, nullptr);
}

GdkFilterReturn onRootEvent(GdkXEvent* xevent, GdkEvent*, gpointer data) {
    const XEvent* e = static_cast<const XEvent*>(xevent);
    if (e->type != ClientMessage) return GDK_FILTER_CONTINUE;
    Display* display = e->xclient.display;
    static Atom manager = XInternAtom(display, "MANAGER", False);
    if (e->xclient.message_type != manager) return GDK_FILTER_CONTINUE;
    const std::string trayName = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    static Atom tray = XInternAtom(display, trayName.c_str(), False);
    if (Atom(e->xclient.data.l[1]) != tray) return GDK_FILTER_CONTINUE;
    auto* state = static_cast<X11Tray::State*>(data);
    if (state->onXEmbedTray) {
        // After the toolkit has seen the message too: its own icon code
        // learns of the tray from it.
        g_idle_add(
            [](gpointer p) -> gboolean {
                auto* s = static_cast<X11Tray::State*>(p);
                if (s->onXEmbedTray) s->onXEmbedTray();
                return G_SOURCE_REMOVE;
            },
            state);
    }
    return GDK_FILTER_CONTINUE;
}

}  // namespace

X11Tray::X11Tray() : state_(std::make_unique<State>()) {}

X11Tray::~X11Tray() {
    removeStatusNotifier();
    if (state_->cancel) {
        g_cancellable_cancel(state_->cancel);
        g_object_unref(state_->cancel);
    }
    if (state_->nameWatch) g_bus_unwatch_name(state_->nameWatch);
    if (state_->bus) {
        if (state_->hostSignal) g_dbus_connection_signal_unsubscribe(state_->bus, state_->hostSignal);
        g_object_unref(state_->bus);
    }
    if (state_->xembedFiltered)
        if (GdkWindow* root = gdk_get_default_root_window()) gdk_window_remove_filter(root, onRootEvent, state_.get());
    g_idle_remove_by_data(state_.get());
}

void X11Tray::watchStatusNotifierHost(std::function<void(bool present)> onChange) {
    state_->onHostChange = std::move(onChange);
    if (state_->cancel) return;
    state_->cancel = g_cancellable_new();
    if (!sessionBusReachable()) {
        // No bus, no such panel: said once, from the main loop as any answer.
        g_idle_add(
            [](gpointer p) -> gboolean {
                static_cast<X11Tray::State*>(p)->setHostPresent(false);
                return G_SOURCE_REMOVE;
            },
            state_.get());
        return;
    }
    g_bus_get(G_BUS_TYPE_SESSION, state_->cancel, onBusReady, state_.get());
}

bool X11Tray::statusNotifierHostPresent() { return state_->hostPresent; }

void X11Tray::watchXEmbedTray(std::function<void()> onAppeared) {
    state_->onXEmbedTray = std::move(onAppeared);
    if (state_->xembedFiltered) return;
    GdkWindow* root = gdk_get_default_root_window();
    if (!root) return;
    // A tray announces itself to the root window's structure listeners.
    gdk_window_set_events(root, GdkEventMask(gdk_window_get_events(root) | GDK_STRUCTURE_MASK));
    gdk_window_add_filter(root, onRootEvent, state_.get());
    state_->xembedFiltered = true;
}

bool X11Tray::showStatusNotifier(const std::vector<unsigned char>& iconPng, const std::string& title,
                                 const std::string& tooltip, std::function<void(int)> onCommand) {
    removeStatusNotifier();
    if (!sessionBusReachable() || iconPng.empty()) return false;
    // The panel finds the picture by name in the theme folder it is told.
    gchar* folder = g_dir_make_tmp("klavo-tray-XXXXXX", nullptr);
    if (!folder) return false;
    state_->iconFolder = folder;
    g_free(folder);
    const std::string file = state_->iconFolder + "/klavo.png";
    if (!g_file_set_contents(file.c_str(), reinterpret_cast<const gchar*>(iconPng.data()),
                             gssize(iconPng.size()), nullptr)) {
        removeIconFolder(*state_);
        return false;
    }
    state_->indicator = app_indicator_new_with_path(
        "klavo", "klavo", APP_INDICATOR_CATEGORY_APPLICATION_STATUS, state_->iconFolder.c_str());
    if (!state_->indicator) {
        removeIconFolder(*state_);
        return false;
    }
    state_->onCommand = std::move(onCommand);
    app_indicator_set_title(state_->indicator, title.c_str());
    // The tooltip has no call of its own; the panels that show a text beside
    // the icon take the label's guide, the others the title.
    (void)tooltip;
    setStatusNotifierMenu({});
    app_indicator_set_status(state_->indicator, APP_INDICATOR_STATUS_ACTIVE);
    return true;
}

void X11Tray::setStatusNotifierMenu(const std::vector<TrayItem>& items) {
    if (!state_->indicator) return;
    GtkWidget* menu = gtk_menu_new();
    for (const TrayItem& item : items) {
        GtkWidget* w = nullptr;
        switch (item.kind) {
        case TrayItem::Kind::Separator: w = gtk_separator_menu_item_new(); break;
        case TrayItem::Kind::Check:
            // The state is set before the handler is connected: it is not
            // the user's choice.
            w = gtk_check_menu_item_new_with_label(item.text.c_str());
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(w), item.checked);
            break;
        case TrayItem::Kind::Normal: w = gtk_menu_item_new_with_label(item.text.c_str()); break;
        }
        if (item.kind != TrayItem::Kind::Separator) {
            g_object_set_data(G_OBJECT(w), "klavo-id", GINT_TO_POINTER(item.id));
            g_signal_connect(w, "activate", G_CALLBACK(onActivate), state_.get());
        }
        gtk_widget_show(w);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), w);
    }
    app_indicator_set_menu(state_->indicator, GTK_MENU(menu));
    // The indicator holds its own reference to the menu it shows.
    if (state_->menu) gtk_widget_destroy(state_->menu);
    state_->menu = menu;
}

void X11Tray::removeStatusNotifier() {
    if (!state_) return;
    removeIconFolder(*state_);
    if (!state_->indicator) return;
    app_indicator_set_status(state_->indicator, APP_INDICATOR_STATUS_PASSIVE);
    g_object_unref(state_->indicator);
    state_->indicator = nullptr;
    if (state_->menu) gtk_widget_destroy(state_->menu);
    state_->menu = nullptr;
    state_->onCommand = nullptr;
}

}  // namespace x11
}  // namespace platform
}  // namespace klavo
