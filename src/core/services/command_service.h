// The command service "Klavo": other programs of the same user hold
// conversations on the topic "Klavo_COMMAND" with the running keyboard over
// the platform's local command service (a private Unix-domain socket on
// Linux), and each execute request runs one remote command.
//
// A conversation is lines of UTF-8 text, one request per line, one answer
// line each:
//
//   CONNECT <topic>          "OK" for the topic "Klavo_COMMAND"; "REFUSED" for
//                            any other topic, and the conversation ends
//   EXECUTE <command>        the command runs, then "OK"
//   REQUEST <item>           "NONE": requests for data are answered with nothing
//   POKE <item> <data>,
//   ADVISE <item>,
//   STARTADVISE <item>,
//   STOPADVISE <item>        "REFUSED"
//   DISCONNECT               "OK", and the conversation ends
//
// The request word is upper case and separated from its argument by one
// blank.  Anything else is answered "REFUSED"; before a topic was accepted
// that also ends the conversation.  A client that closes its end ends the
// conversation too.
#pragma once

#include <wx/string.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/platform.h"

constexpr const char* kCommandServiceName = "Klavo";
constexpr const char* kCommandTopic = "Klavo_COMMAND";

// The endpoint name of the service for a display: "Klavo-" and the display
// name (":0"), characters that cannot stand in a file name replaced by "_";
// "Klavo" without a display.
std::string commandServiceName(const std::string& display);

// The client side: hands a command to the command service that this user's
// keyboard runs on display, in one conversation (CONNECT, EXECUTE,
// DISCONNECT).  The service is this user's own by construction (its socket
// lives in the user's private folder and is checked on both ends), so two
// keyboards on one display, of two users or of two sessions, each get their
// own commands.
enum class ServiceDelivery {
    Taken,      // the keyboard ran the command
    NoService,  // no service of this user answers here; nothing ran
    NoAnswer,   // the conversation broke off after the command went out: it may have run
};
// How long the client waits for each answer (a command runs before its
// answer comes).
constexpr int kServiceAnswerMs = 5000;
ServiceDelivery sendToCommandService(const std::string& display, const std::string& command);

// One accepted conversation.
class MyConnection {
public:
    struct Answer {
        wxString reply;    // the answer line, without its end
        wxString execute;  // the command to run (when run is true)
        bool run = false;
        bool end = false;  // the conversation ends after the reply
    };

    // Answers one request line (without its line end; a trailing carriage
    // return is ignored).
    Answer handle(const wxString& line);

    bool connected() const { return connected_; }
    bool ended() const { return ended_; }

private:
    bool connected_ = false;
    bool ended_ = false;
};

class MyServer {
public:
    // Runs the command of an execute request (processCommand in the program).
    using Runner = std::function<void(const wxString& command)>;

    explicit MyServer(Runner runner);
    ~MyServer();
    MyServer(const MyServer&) = delete;
    MyServer& operator=(const MyServer&) = delete;

    // Opens the service for a display; false when the platform cannot make
    // it safely (then nobody can reach this instance through it).
    bool create(const std::string& display);
    bool running() const { return server_ != nullptr; }
    // Where clients connect; empty while not running.
    std::string address() const;
    size_t conversationCount() const { return connections_.size(); }

private:
    void onEvent(const klavo::platform::LocalServerEvent& event);
    void onLine(int connection, const std::string& line);

    Runner runner_;
    std::unique_ptr<klavo::platform::LocalServer> server_;
    std::map<int, std::unique_ptr<MyConnection>> connections_;
    std::shared_ptr<bool> alive_;
};
