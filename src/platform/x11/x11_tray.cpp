#include "platform/x11/x11_tray.h"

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

}  // namespace

X11Tray::X11Tray() : state_(std::make_unique<State>()) {}

X11Tray::~X11Tray() { removeStatusNotifier(); }

bool X11Tray::statusNotifierHostPresent() {
    if (!sessionBusReachable()) return false;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        if (error) g_error_free(error);
        return false;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties",
        "Get", g_variant_new("(ss)", "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered"),
        G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000, nullptr, &error);
    g_object_unref(bus);
    if (!reply) {
        if (error) g_error_free(error);
        return false;
    }
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    const bool registered =
        value && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    if (value) g_variant_unref(value);
    g_variant_unref(reply);
    return registered;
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
