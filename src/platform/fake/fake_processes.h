// Recording processes: programs started and addresses opened are recorded;
// the process list answers from a field that tests set.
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
    bool openUrl(const std::string& url) override;
    bool openFolder(const std::string& path) override;
    bool sendMail(const std::string&, const std::string&, const std::string&,
                  const std::vector<std::string>&) override {
        return false;
    }
    bool verifySignature(const std::string&, const std::string&) override { return false; }
};

}  // namespace platform
}  // namespace klavo
