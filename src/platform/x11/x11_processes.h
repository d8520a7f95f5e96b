// Processes of the X11 backend: programs are started without a shell, and
// addresses and folders are handed to xdg-open, mail to xdg-email.
#pragma once

#include <string>
#include <vector>

#include "platform/processes.h"

namespace klavo {
namespace platform {
namespace x11 {

// The arguments of xdg-email for a message: subject, body, one --attach per
// file, and the recipient last.  Empty when the recipient could be read as
// an option or holds control characters.
std::vector<std::string> xdgEmailArgs(const std::string& to, const std::string& subject,
                                      const std::string& body, const std::vector<std::string>& attachments);

class X11Processes : public Processes {
public:
    std::vector<std::string> processNames() override;
    bool startProcess(const std::string& path, const std::vector<std::string>& args) override;
    int runAndWait(const std::string& program, const std::vector<std::string>& args,
                   const std::function<void()>& whileWaiting) override;
    bool openUrl(const std::string& url) override;
    bool openFolder(const std::string& path) override;
    bool sendMail(const std::string& to, const std::string& subject, const std::string& body,
                  const std::vector<std::string>& attachments) override;
    bool verifySignature(const std::string& file, const std::string& signatureFile,
                         const std::string& publicKeyHex) override;
};

}  // namespace x11
}  // namespace platform
}  // namespace klavo
