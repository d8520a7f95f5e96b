/*
 * Runs the per-user local command service and its client: sendToCommandService opens one
 * conversation by the service name derived from the display, and MyServer listens under that name.
 * Platform events reach MyServer::onEvent, which keeps one MyConnection per connection id; each
 * request line passes to MyConnection::handle, whose Answer says what to reply, whether to run a
 * command and whether to close. A command runs through the Runner before its reply is sent, so the
 * client's "OK" follows the command's completion.
 */
#include "core/services/command_service.h"

#include "core/app/debug_log.h"

using klavo::platform::LocalServerEvent;

std::string commandServiceName(const std::string& display) {
    std::string name = kCommandServiceName;
    if (display.empty()) return name;
    name += "-";
    for (char c : display) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == ':' || c == '-' || c == '_';
        // Any other byte becomes "_", e.g. "host/1:0" gives "Klavo-host_1:0"; each byte of a
        // multi-byte character is replaced separately.
        name += ok ? c : '_';
    }
    return name;
}

ServiceDelivery sendToCommandService(const std::string& display, const std::string& command) {
    // A request is one line: a command of several lines takes the window's road.
    if (command.find_first_of("\r\n") != std::string::npos) return ServiceDelivery::NoService;
    const klavo::platform::LocalConversation talk = klavo::platform::get().ipc().converseWithLocalService(
        commandServiceName(display),
        {std::string("CONNECT ") + kCommandTopic, "EXECUTE " + command, "DISCONNECT"}, kServiceAnswerMs);
    // Refused before the command went out (nothing of ours listens there):
    // the caller may try another road.
    if (!talk.connected || talk.answers.empty() || talk.answers[0] != "OK") return ServiceDelivery::NoService;
    // answers[1] is the reply to EXECUTE; the reply to DISCONNECT is not checked, because the
    // command has already run by then.
    if (talk.answers.size() < 2 || talk.answers[1] != "OK") return ServiceDelivery::NoAnswer;
    return ServiceDelivery::Taken;
}

// ---- MyConnection ------------------------------------------------------------------

MyConnection::Answer MyConnection::handle(const wxString& raw) {
    Answer a;
    // Once a conversation ends, each later line is refused, so nothing runs after DISCONNECT or a
    // refused CONNECT.
    if (ended_) {
        a.reply = "REFUSED";
        a.end = true;
        return a;
    }
    wxString line = raw;
    if (line.EndsWith("\r")) line.RemoveLast();
    // Splits at the first blank only, so the argument keeps any further blanks: "EXECUTE y=100"
    // gives word "EXECUTE" and argument "y=100".
    const int blank = line.Find(' ');
    const wxString word = blank == wxNOT_FOUND ? line : line.Left(blank);
    const wxString argument = blank == wxNOT_FOUND ? wxString() : line.Mid(blank + 1);

    if (!connected_) {
        if (word == "CONNECT" && argument == kCommandTopic) {
            connected_ = true;
            a.reply = "OK";
        } else {
            a.reply = "REFUSED";
            a.end = true;
        }
    } else if (word == "EXECUTE") {
        a.reply = "OK";
        a.execute = argument;
        a.run = true;
    } else if (word == "REQUEST") {
        a.reply = "NONE";
    } else if (word == "DISCONNECT") {
        a.reply = "OK";
        a.end = true;
    } else {
        // POKE, ADVISE, STARTADVISE, STOPADVISE, a second CONNECT, anything else.
        a.reply = "REFUSED";
    }
    if (a.end) ended_ = true;
    return a;
}

// ---- MyServer ----------------------------------------------------------------------

MyServer::MyServer(Runner runner) : runner_(std::move(runner)), alive_(std::make_shared<bool>(true)) {}

// Clearing alive_ first tells an onLine call still inside the Runner that this object is gone;
// that call holds its own copy of the shared flag, so reading it stays valid.
MyServer::~MyServer() {
    *alive_ = false;
    connections_.clear();
    server_.reset();
}

// Drops any earlier conversations and server before making a new one, so create may be called
// again, for another display for example.
bool MyServer::create(const std::string& display) {
    connections_.clear();
    server_.reset();
    const std::string name = commandServiceName(display);
    server_ = klavo::platform::get().ipc().createLocalServer(
        name, [this](const LocalServerEvent& e) { onEvent(e); });
    if (!server_) {
        debugLine(wxString::Format("MyServer: the command service %s could not be made safely",
                                   wxString::FromUTF8(name)));
        return false;
    }
    debugLine("MyServer: listening at " + wxString::FromUTF8(server_->address()));
    return true;
}

std::string MyServer::address() const { return server_ ? server_->address() : std::string(); }

void MyServer::onEvent(const LocalServerEvent& e) {
    switch (e.type) {
    // A repeated connection id replaces its conversation with a fresh one.
    case LocalServerEvent::Opened: connections_[e.connection] = std::make_unique<MyConnection>(); break;
    case LocalServerEvent::Line: onLine(e.connection, e.text); break;
    case LocalServerEvent::Closed: connections_.erase(e.connection); break;
    case LocalServerEvent::Refused: debugLine("MyServer: refused a connection"); break;
    }
}

void MyServer::onLine(int connection, const std::string& line) {
    auto it = connections_.find(connection);
    // Lines for unknown or already closed connections are ignored.
    if (it == connections_.end() || !server_) return;
    const MyConnection::Answer a = it->second->handle(wxString::FromUTF8(line));
    if (a.run && runner_) {
        std::shared_ptr<bool> alive = alive_;
        runner_(a.execute);
        // The command may also have destroyed this MyServer; then no member is touched.
        if (!*alive) return;  // the command ended the service
    }
    // The command may have reset server_ (for example through create) without destroying this
    // object.
    if (!server_) return;
    const bool sent = server_->send(connection, std::string(a.reply.utf8_str()));
    // A failed send also closes the connection, so a client that has gone away is not kept in
    // connections_.
    if (a.end || !sent) {
        server_->close(connection);
        connections_.erase(connection);
    }
}
