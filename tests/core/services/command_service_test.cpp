// The command service over the recording platform: the conversation rules
// (topic, execute, request, refused requests, its end), the endpoint's name
// per display, and a service that cannot be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/services/command_service.h"
#include "platform/fake/fake_platform.h"

using klavo::platform::FakeLocalServer;
using klavo::platform::FakePlatform;

namespace {

// The static cast is valid only while the platform in use is the fake one; every test here reaches
// the recording endpoint through it.
FakePlatform& fake() { return static_cast<FakePlatform&>(klavo::platform::get()); }

class CommandServiceTest : public ::testing::Test {
protected:
    // The fake is shared by all tests, so its failure flag and recorded names are cleared before
    // each server is made.
    void SetUp() override {
        fake().localServerFails = false;
        fake().localServerNames.clear();
        // Creating the server for display ":7" makes the fake hold the endpoint, which endpoint()
        // later dereferences without a check.
        ASSERT_TRUE(server.create(":7"));
        ASSERT_NE(fake().localServer, nullptr);
    }
    FakeLocalServer& endpoint() { return *fake().localServer; }
    // A client that connects and asks for the topic; returns its id.
    int connectToTopic() {
        const int c = endpoint().connect();
        // The reply to this CONNECT becomes the first entry in replies[c], which later tests
        // count.
        EXPECT_TRUE(endpoint().write(c, "CONNECT Klavo_COMMAND"));
        return c;
    }
    std::vector<std::string> ran;
    // Declared after ran, the server is destroyed first, so its callback never writes into a
    // destroyed vector.
    MyServer server{[this](const wxString& command) { ran.push_back(command.ToStdString(wxConvUTF8)); }};
};

TEST_F(CommandServiceTest, ExecuteRequestsRunTheirCommandsAndReportSuccess) {
    const int c = connectToTopic();
    endpoint().write(c, "EXECUTE hide");
    endpoint().write(c, "EXECUTE y=300");
    // Nothing after the blank still runs an empty command and answers OK.
    endpoint().write(c, "EXECUTE ");
    EXPECT_EQ(ran, (std::vector<std::string>{"hide", "y=300", ""}));
    // Four replies: one for CONNECT and one for each of the three EXECUTE requests.
    EXPECT_EQ(endpoint().replies[c], (std::vector<std::string>{"OK", "OK", "OK", "OK"}));
    EXPECT_TRUE(endpoint().open.count(c));
}

TEST_F(CommandServiceTest, CommandTextsKeepTheirBlanksAndCharacters) {
    const int c = connectToTopic();
    // The trailing carriage return is not part of the command, but the blanks inside it are.
    endpoint().write(c, "EXECUTE wpl=de extra words\r");
    // A two-byte UTF-8 sequence comes back byte for byte through the wxString conversion.
    endpoint().write(c, "EXECUTE \xC3\xA4");
    EXPECT_EQ(ran, (std::vector<std::string>{"wpl=de extra words", "\xC3\xA4"}));
}

struct RequestCase {
    const char* request;
    const char* reply;
};

class CommandServiceRequests : public CommandServiceTest,
                               public ::testing::WithParamInterface<RequestCase> {};

TEST_P(CommandServiceRequests, AnswersWithoutRunningAnything) {
    const int c = connectToTopic();
    endpoint().write(c, GetParam().request);
    EXPECT_TRUE(ran.empty());
    // One reply for CONNECT and one for the request.
    ASSERT_EQ(endpoint().replies[c].size(), 2u);
    EXPECT_EQ(endpoint().replies[c][1], GetParam().reply);
    // the conversation goes on
    EXPECT_TRUE(endpoint().open.count(c));
    endpoint().write(c, "EXECUTE show");
    EXPECT_EQ(ran, std::vector<std::string>{"show"});
}

// REQUEST answers NONE and every other row is REFUSED, yet none of them closes the conversation; a
// second CONNECT inside a conversation is refused too.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandServiceRequests,
    ::testing::Values(RequestCase{"REQUEST status", "NONE"}, RequestCase{"POKE item data", "REFUSED"},
                      RequestCase{"ADVISE item", "REFUSED"}, RequestCase{"STARTADVISE item", "REFUSED"},
                      RequestCase{"STOPADVISE item", "REFUSED"},
                      RequestCase{"CONNECT Klavo_COMMAND", "REFUSED"},
                      // request words are upper case, with one blank before the argument
                      RequestCase{"execute hide", "REFUSED"}, RequestCase{"EXECUTEhide", "REFUSED"},
                      RequestCase{"", "REFUSED"}));

TEST_F(CommandServiceTest, OtherTopicsAreRefusedAndTheConversationEnds) {
    // Any first message other than exactly "CONNECT Klavo_COMMAND", including a wrong case, a
    // trailing blank, a missing topic or a request before connecting, gets a single REFUSED and
    // closes the client.
    for (const char* first : {"CONNECT Other_TOPIC", "CONNECT klavo_command", "CONNECT Klavo_COMMAND ",
                              "CONNECT", "EXECUTE hide", "REQUEST x"}) {
        const int c = endpoint().connect();
        endpoint().write(c, first);
        EXPECT_EQ(endpoint().replies[c], std::vector<std::string>{"REFUSED"}) << first;
        EXPECT_FALSE(endpoint().open.count(c)) << first;
    }
    EXPECT_TRUE(ran.empty());
    // Refused clients never count as conversations.
    EXPECT_EQ(server.conversationCount(), 0u);
}

TEST_F(CommandServiceTest, ConversationsEndByDisconnectOrHangUp) {
    const int a = connectToTopic();
    const int b = connectToTopic();
    EXPECT_EQ(server.conversationCount(), 2u);
    endpoint().write(a, "DISCONNECT");
    EXPECT_EQ(endpoint().replies[a].back(), "OK");
    EXPECT_FALSE(endpoint().open.count(a));
    // A hang-up from the client side ends the conversation without any reply.
    endpoint().hangUp(b);
    EXPECT_EQ(server.conversationCount(), 0u);
    // each conversation has its own topic state
    const int c = endpoint().connect();
    endpoint().write(c, "EXECUTE hide");
    EXPECT_TRUE(ran.empty());
}

TEST_F(CommandServiceTest, ACommandThatEndsTheServiceLeavesNothingBehind) {
    std::unique_ptr<MyServer> own;
    // The callback destroys the server that is running it, in the middle of handling EXECUTE.
    own = std::make_unique<MyServer>([&](const wxString&) { own.reset(); });
    ASSERT_TRUE(own->create(":8"));
    FakeLocalServer& ep = *fake().localServer;
    const int c = ep.connect();
    ep.write(c, "CONNECT Klavo_COMMAND");
    ep.write(c, "EXECUTE quit");
    EXPECT_EQ(own, nullptr);
    // Destroying the service also removes its endpoint from the fake.
    EXPECT_EQ(fake().localServer, nullptr);
}

TEST_F(CommandServiceTest, RefusedClientsNeverReachAConversation) {
    // A client the endpoint refuses gets the id -1, and the endpoint counts the refusal.
    EXPECT_EQ(endpoint().connect(false), -1);
    EXPECT_EQ(endpoint().refused, 1);
    EXPECT_EQ(server.conversationCount(), 0u);
}

// The client side (`klavo --send`): one conversation with the service of
// the display; another display's service, or none, is no service.
TEST_F(CommandServiceTest, AClientHandsItsCommandToTheServiceOfItsDisplay) {
    // The client finds this fixture's server because the service name carries the display; it uses
    // one conversation, which has ended by the time the call returns.
    EXPECT_EQ(sendToCommandService(":7", "hide"), ServiceDelivery::Taken);
    EXPECT_EQ(ran, std::vector<std::string>{"hide"});
    ASSERT_EQ(endpoint().replies.size(), 1u);
    EXPECT_EQ(endpoint().replies.begin()->second, (std::vector<std::string>{"OK", "OK", "OK"}))
        << "CONNECT, EXECUTE and DISCONNECT answered";
    EXPECT_EQ(server.conversationCount(), 0u);
    // No service was created for ":8".
    EXPECT_EQ(sendToCommandService(":8", "show"), ServiceDelivery::NoService);
    // A request is one line: a text of several lines takes the window's road.
    EXPECT_EQ(sendToCommandService(":7", "hide\nshow"), ServiceDelivery::NoService);
    EXPECT_EQ(ran, std::vector<std::string>{"hide"});
}

TEST_F(CommandServiceTest, AClientWhoseCommandEndedTheServiceGotNoAnswer) {
    std::unique_ptr<MyServer> own;
    own = std::make_unique<MyServer>([&](const wxString&) { own.reset(); });
    ASSERT_TRUE(own->create(":9"));
    // The command ended the service, so the client received no answer to it.
    EXPECT_EQ(sendToCommandService(":9", "quit"), ServiceDelivery::NoAnswer);
    EXPECT_EQ(own, nullptr);
}

TEST(CommandServiceName, CarriesTheDisplay) {
    EXPECT_EQ(commandServiceName(":0"), "Klavo-:0");
    EXPECT_EQ(commandServiceName("localhost:10.0"), "Klavo-localhost:10.0");
    // Slashes in the display become underscores; an empty display gives the bare name.
    EXPECT_EQ(commandServiceName("/tmp/launch-x/org.x:0"), "Klavo-_tmp_launch-x_org.x:0");
    EXPECT_EQ(commandServiceName(""), "Klavo");
}

TEST(CommandServiceCreate, ReportsAServiceThePlatformCannotMake) {
    // Without a fixture, this test sets the shared flag itself and resets it at the end; the name
    // that creation tried is still recorded.
    fake().localServerFails = true;
    fake().localServerNames.clear();
    MyServer server([](const wxString&) {});
    EXPECT_FALSE(server.create(":3"));
    EXPECT_FALSE(server.running());
    EXPECT_EQ(server.address(), "");
    EXPECT_EQ(fake().localServerNames, std::vector<std::string>{"Klavo-:3"});
    fake().localServerFails = false;
}

}  // namespace
