// The command service's line protocol: the input is what one client sends,
// one request a line.  The lines go to a conversation directly and, through
// the recording platform's local server, to the service, whose execute
// requests run remote commands on a recording target.  Answers are "OK",
// "NONE" or "REFUSED"; nothing runs before the topic was accepted or after
// the conversation ended; an ended conversation refuses everything.
#include "core/services/command_service.h"
#include "core/services/remote_commands.h"
#include "fuzz_support.h"
#include "platform/fake/fake_local_server.h"

namespace {

class QuietTarget : public CommandTarget {
public:
    void hideKeyboard() override {}
    void showKeyboard() override {}
    void showSettings() override {}
    void resetWord(bool) override {}
    void endWord(bool) override {}
    void backspaceInWord() override {}
    void closeKeyboard() override {}
    bool keyboardExists() const override { return true; }
    void screenRect(int& x, int& y, int& w, int& h) const override {
        x = 0;
        y = 0;
        w = 1024;
        h = 768;
    }
    void setKeyboardGeometry(int, int, int, int) override {}
    void setDictionaryLanguage(const wxString&) override {}
    void setClickDelay(int) override {}
};

klavo::platform::FakePlatform& fake() {
    return static_cast<klavo::platform::FakePlatform&>(klavo::platform::get());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = fuzz::inputLines(data, size);

    // The conversation on its own.
    MyConnection conversation;
    size_t runs = 0;
    for (const std::string& raw : lines) {
        const wxString line = wxString::FromUTF8(raw.data(), raw.size());
        const bool wasConnected = conversation.connected();
        const bool wasEnded = conversation.ended();
        const MyConnection::Answer a = conversation.handle(line);
        fuzz::check(a.reply == "OK" || a.reply == "NONE" || a.reply == "REFUSED",
                    "an unknown answer:", a.reply);
        fuzz::check(!a.run || (wasConnected && !wasEnded && a.reply == "OK"),
                    "ran outside a conversation:", line);
        fuzz::check(!wasEnded || (a.reply == "REFUSED" && a.end && !a.run),
                    "an ended conversation answered:", line);
        fuzz::check(a.end == conversation.ended() || wasEnded, "the end was not kept");
        fuzz::check(wasConnected || a.end || conversation.connected(),
                    "a refused topic did not end it:", line);
        if (a.run) ++runs;
    }

    // The same lines through the service, as a client on the socket sends them.
    QuietTarget target;
    size_t ran = 0;
    MyServer server([&](const wxString& command) {
        ++ran;
        processCommand(target, command);
    });
    fuzz::check(server.create(":0"), "the service could not be made");
    klavo::platform::FakeLocalServer* endpoint = fake().localServer;
    fuzz::check(endpoint != nullptr, "no endpoint");
    const int client = endpoint->connect();
    fuzz::check(client >= 0, "the client was refused");
    size_t written = 0;
    for (const std::string& line : lines) {
        if (!endpoint->write(client, line)) break;
        ++written;
    }
    fuzz::check(endpoint->replies[client].size() == written, "not one answer per request");
    fuzz::check(server.conversationCount() == (endpoint->open.count(client) ? 1u : 0u),
                "the service and the endpoint disagree about the conversation");
    if (endpoint->open.count(client)) endpoint->hangUp(client);
    fuzz::check(server.conversationCount() == 0, "a conversation outlived its client");
    // Lines that are not valid UTF-8 reach the service as empty text; the
    // direct conversation saw the same, so the runs agree.
    fuzz::check(ran == runs || written < lines.size(),
                "the service ran other commands than the conversation");
    return 0;
}
