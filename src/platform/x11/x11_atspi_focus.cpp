#include "platform/x11/x11_atspi_focus.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <atspi/atspi.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace klavo {
namespace platform {
namespace x11 {

namespace {

// Focus gained by an object ("focus:" has no detail) and lost by one.
const char* const kFocusEvents[] = {"object:state-changed:focused", "focus:"};

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The address that at-spi-bus-launcher puts on the root window.
std::string rootWindowBusAddress() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::string();
    std::string address;
    const Atom atom = XInternAtom(display, "AT_SPI_BUS", True);
    if (atom != None) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, 1024, False, XA_STRING, &type,
                               &format, &items, &left, &data) == Success &&
            data) {
            if (type == XA_STRING && format == 8) address.assign(reinterpret_cast<char*>(data), items);
            XFree(data);
        }
    }
    XCloseDisplay(display);
    return address;
}

// Whether a session bus can be reached without starting one: its address
// is given, or the user's bus socket exists.
bool sessionBusKnown() {
    if (!environment("DBUS_SESSION_BUS_ADDRESS").empty()) return true;
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    struct stat st {};
    return !runtime.empty() && ::stat((runtime + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

struct AtspiFocusInfo::State {
    enum class Phase { Idle, Looking, Listening, Failed };

    Handler handler;
    FieldKind kind = FieldKind::Unknown;
    Phase phase = Phase::Idle;
    std::string problem;
    bool atspiStarted = false;
    AtspiEventListener* listener = nullptr;
    // The secret field that has the focus, to recognise its losing it.
    AtspiAccessible* secretField = nullptr;
    GCancellable* lookup = nullptr;
    guint busWatch = 0;
    bool toldWaiting = false;
    // The look for the field that has the focus already when listening
    // starts; a focus event before it makes it needless.
    guint firstLook = 0;
    bool focusSeen = false;

    ~State() {
        stopListening();
        cancelLookup();
    }

    void start() {
        // libatspi's own order: the variable, the root window, the session bus.
        std::string address = environment("AT_SPI_BUS_ADDRESS");
        if (address.empty() && !environment("DISPLAY").empty() && environment("WAYLAND_DISPLAY").empty())
            address = rootWindowBusAddress();
        if (!address.empty()) {
            busFound(address);
            return;
        }
        if (!sessionBusKnown()) {
            fail("no accessibility bus (no session bus)");
            return;
        }
        // Only a bus that runs is joined: asking the session bus for it by
        // name would start one (its launcher can be activated).  One that
        // starts later, with the first accessible application, is joined
        // when its name appears.
        phase = Phase::Looking;
        busWatch = g_bus_watch_name(G_BUS_TYPE_SESSION, "org.a11y.Bus", G_BUS_NAME_WATCHER_FLAGS_NONE,
                                    &State::busNameAppeared, &State::busNameVanished, this, nullptr);
    }

    static void busNameVanished(GDBusConnection* session, const gchar*, gpointer data) {
        State* self = static_cast<State*>(data);
        if (self->phase != Phase::Looking) return;
        if (!session) {
            self->cancelLookup();
            self->fail("no accessibility bus (the session bus does not answer)");
            return;
        }
        // Said once; the look goes on until one starts.
        if (self->toldWaiting) return;
        self->toldWaiting = true;
        if (self->handler) self->handler(FocusedField{FieldKind::Unknown, "no accessibility bus (none runs yet)"});
    }

    static void busNameAppeared(GDBusConnection* session, const gchar*, const gchar*, gpointer data) {
        State* self = static_cast<State*>(data);
        if (self->phase != Phase::Looking || self->lookup) return;
        self->lookup = g_cancellable_new();
        g_dbus_connection_call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
                               G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, self->lookup,
                               &State::addressCame, self);
    }

    static void addressCame(GObject* source, GAsyncResult* result, gpointer data) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (!reply && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
            // Stopped (or gone): data may no longer exist.
            g_error_free(error);
            return;
        }
        State* self = static_cast<State*>(data);
        g_clear_object(&self->lookup);
        if (self->busWatch) {
            g_bus_unwatch_name(self->busWatch);
            self->busWatch = 0;
        }
        std::string address;
        if (reply) {
            const gchar* text = nullptr;
            g_variant_get(reply, "(&s)", &text);
            if (text) address = text;
            g_variant_unref(reply);
        }
        const std::string why = error ? error->message : "empty address";
        g_clear_error(&error);
        if (address.empty()) {
            self->fail("no accessibility bus (" + why + ")");
            return;
        }
        self->busFound(address);
    }

    void busFound(const std::string& address) {
        // libatspi ends the program when it cannot reach the bus: it is
        // started only once the bus has answered here.
        GError* error = nullptr;
        GDBusConnection* probe = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!probe) {
            fail(std::string("the accessibility bus does not answer (") + (error ? error->message : "?") +
                 ")");
            g_clear_error(&error);
            return;
        }
        g_dbus_connection_close_sync(probe, nullptr, nullptr);
        g_object_unref(probe);
        if (!atspiStarted) {
            const int rc = atspi_init();
            if (rc != 0 && rc != 1) {
                fail("the accessibility layer did not start");
                return;
            }
            atspiStarted = true;
            // An application that does not answer holds the keyboard for at
            // most this long per question, also just after it started
            // (libatspi would wait up to 15 s for a new one).
            atspi_set_timeout(800, 0);
        }
        if (!handler) {
            phase = Phase::Idle;
            return;
        }
        listen();
    }

    void listen() {
        listener = atspi_event_listener_new(&State::eventCame, this, nullptr);
        for (const char* type : kFocusEvents) {
            GError* error = nullptr;
            if (!atspi_event_listener_register(listener, type, &error)) {
                const std::string why = error ? error->message : "?";
                g_clear_error(&error);
                stopListening();
                fail("the accessibility registry does not answer (" + why + ")");
                return;
            }
        }
        phase = Phase::Listening;
        focusSeen = false;
        firstLook = g_idle_add(&State::lookNow, this);
    }

    static gboolean lookNow(gpointer data) {
        State* self = static_cast<State*>(data);
        self->firstLook = 0;
        if (!self->focusSeen) self->lookForFocusedField();
        return G_SOURCE_REMOVE;
    }

    // Asks every other application which of its objects has the focus (one
    // call each).  The field that has it when the keyboard starts sends no
    // event until the focus moves.  Where more than one object says it has
    // the focus, a password field among them wins: better a word not
    // learned than a password learned.
    void lookForFocusedField() {
        AtspiAccessible* desktop = atspi_get_desktop(0);
        if (!desktop) return;
        GError* error = nullptr;
        const gint apps = atspi_accessible_get_child_count(desktop, &error);
        g_clear_error(&error);
        AtspiStateSet* focused = atspi_state_set_new(nullptr);
        atspi_state_set_add(focused, ATSPI_STATE_FOCUSED);
        AtspiMatchRule* rule = atspi_match_rule_new(
            focused, ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_NONE, nullptr,
            ATSPI_Collection_MATCH_NONE, nullptr, ATSPI_Collection_MATCH_NONE, FALSE);
        FieldKind found = FieldKind::Unknown;
        AtspiAccessible* secret = nullptr;
        for (gint i = 0; i < apps && found != FieldKind::Secret; ++i) {
            AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
            g_clear_error(&error);
            if (!app) continue;
            const guint pid = atspi_accessible_get_process_id(app, &error);
            AtspiCollection* collection = nullptr;
            if (!error && pid != static_cast<guint>(::getpid()))
                collection = atspi_accessible_get_collection_iface(app);
            g_clear_error(&error);
            GArray* matches =
                collection ? atspi_collection_get_matches(
                                 collection, rule, ATSPI_Collection_SORT_ORDER_CANONICAL, 4, TRUE, &error)
                           : nullptr;
            g_clear_error(&error);
            for (guint k = 0; matches && k < matches->len; ++k) {
                AtspiAccessible* object = g_array_index(matches, AtspiAccessible*, k);
                const AtspiRole role = atspi_accessible_get_role(object, &error);
                if (error) {
                    g_clear_error(&error);
                } else if (role == ATSPI_ROLE_PASSWORD_TEXT) {
                    found = FieldKind::Secret;
                    if (!secret) secret = ATSPI_ACCESSIBLE(g_object_ref(object));
                } else if (found == FieldKind::Unknown) {
                    found = FieldKind::Ordinary;
                }
                g_object_unref(object);
            }
            if (matches) g_array_free(matches, TRUE);
            if (collection) g_object_unref(collection);
            g_object_unref(app);
        }
        g_object_unref(rule);
        g_object_unref(focused);
        g_object_unref(desktop);
        // An event may have come while the applications answered.
        if (!focusSeen && found != FieldKind::Unknown) {
            g_clear_object(&secretField);
            secretField = secret;
            secret = nullptr;
            report(found);
        }
        g_clear_object(&secret);
    }

    void stopListening() {
        if (firstLook) {
            g_source_remove(firstLook);
            firstLook = 0;
        }
        if (listener) {
            for (const char* type : kFocusEvents) atspi_event_listener_deregister(listener, type, nullptr);
            g_object_unref(listener);
            listener = nullptr;
        }
        g_clear_object(&secretField);
    }

    void cancelLookup() {
        if (busWatch) {
            g_bus_unwatch_name(busWatch);
            busWatch = 0;
        }
        if (!lookup) return;
        g_cancellable_cancel(lookup);
        g_clear_object(&lookup);
    }

    void fail(const std::string& why) {
        phase = Phase::Failed;
        problem = why;
        kind = FieldKind::Unknown;
        if (handler) handler(FocusedField{FieldKind::Unknown, why});
    }

    void report(FieldKind k) {
        if (k == kind) return;
        kind = k;
        if (handler) handler(FocusedField{k, std::string()});
    }

    static void eventCame(AtspiEvent* event, void* data) {
        static_cast<State*>(data)->focusEvent(*event);
        g_boxed_free(ATSPI_TYPE_EVENT, event);
    }

    void focusEvent(const AtspiEvent& event) {
        if (!event.source || !handler) return;
        // Our own windows never take the focus from an application; the
        // settings window's fields are the keyboard's business.  Asking our
        // own process for more would wait for a main loop that is waiting.
        GError* error = nullptr;
        const guint pid = atspi_accessible_get_process_id(event.source, &error);
        if (error)
            g_clear_error(&error);
        else if (pid == static_cast<guint>(::getpid()))
            return;
        focusSeen = true;
        const bool gained = std::strncmp(event.type, "focus:", 6) == 0 || event.detail1 != 0;
        if (!gained) {
            // The secret field lost the focus and nothing says where it went.
            if (secretField && event.source == secretField) {
                g_clear_object(&secretField);
                report(FieldKind::Unknown);
            }
            return;
        }
        const AtspiRole role = atspi_accessible_get_role(event.source, &error);
        if (error) {
            g_clear_error(&error);
            g_clear_object(&secretField);
            report(FieldKind::Unknown);
            return;
        }
        g_clear_object(&secretField);
        if (role == ATSPI_ROLE_PASSWORD_TEXT) {
            secretField = ATSPI_ACCESSIBLE(g_object_ref(event.source));
            report(FieldKind::Secret);
        } else {
            report(FieldKind::Ordinary);
        }
    }
};

AtspiFocusInfo::AtspiFocusInfo() : state_(std::make_unique<State>()) {}

AtspiFocusInfo::~AtspiFocusInfo() = default;

void AtspiFocusInfo::followFocus(Handler handler) {
    State& s = *state_;
    s.handler = std::move(handler);
    if (!s.handler) {
        s.stopListening();
        s.cancelLookup();
        s.kind = FieldKind::Unknown;
        if (s.phase != State::Phase::Failed) s.phase = State::Phase::Idle;
        return;
    }
    switch (s.phase) {
    case State::Phase::Idle: s.start(); break;
    case State::Phase::Failed: s.handler(FocusedField{FieldKind::Unknown, s.problem}); break;
    case State::Phase::Looking:
    case State::Phase::Listening: break;
    }
}

FieldKind AtspiFocusInfo::focusedField() { return state_->kind; }

}  // namespace x11
}  // namespace platform
}  // namespace klavo
