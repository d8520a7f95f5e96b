// Recording processes: programs started and addresses opened are recorded;
// mails are recorded with their answer; the process list answers from a field
// that tests set.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/processes.h"

namespace klavo {
namespace platform {

class FakeProcesses : public Processes {
public:
    std::vector<std::string> processList{"klavo"};  // processNames() answers
    bool startProcessResult = true;
    std::vector<std::pair<std::string, std::vector<std::string>>> started;
    std::vector<std::string> openedUrls;  // addresses and folders

    std::vector<std::string> processNames() override { return processList; }
    bool startProcess(const std::string& path, const std::vector<std::string>& args) override {
        started.emplace_back(path, args);
        return startProcessResult;
    }
    // Programs run and waited for, and what each answers: runAndWaitResult,
    // after whileWaiting was called once.
    int runAndWaitResult = 0;
    std::vector<std::pair<std::string, std::vector<std::string>>> ran;
    int runAndWait(const std::string& program, const std::vector<std::string>& args,
                   const std::function<void()>& whileWaiting) override {
        ran.emplace_back(program, args);
        if (whileWaiting) whileWaiting();
        return runAndWaitResult;
    }
    bool openUrl(const std::string& url) override;
    bool openFolder(const std::string& path) override;
    struct Mail {
        std::string to, subject, body;
        std::vector<std::string> attachments;
    };
    bool sendMailResult = false;  // as without a mail program
    std::vector<Mail> mails;      // every message handed over
    bool sendMail(const std::string& to, const std::string& subject, const std::string& body,
                  const std::vector<std::string>& attachments) override {
        mails.push_back({to, subject, body, attachments});
        return sendMailResult;
    }
    // verifySignature() answers this and records what it was asked.
    bool signatureValid = false;
    std::vector<std::string> verified;
    std::vector<std::string> verifiedWithKey;  // the key of each question
    bool verifySignature(const std::string& file, const std::string&, const std::string& key) override {
        verified.push_back(file);
        verifiedWithKey.push_back(key);
        return signatureValid;
    }
};

}  // namespace platform
}  // namespace klavo
