// Processes: other programs, started or listed, and the desktop's handlers of
// addresses, folders and mail.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace klavo {
namespace platform {

class Processes {
public:
    virtual ~Processes() = default;

    virtual std::vector<std::string> processNames() = 0;
    // Starts a program with the given arguments (no shell); false on failure.
    virtual bool startProcess(const std::string& path, const std::vector<std::string>& args) = 0;
    // Runs a program with the given arguments (no shell) and waits until it
    // ends: its exit status, kProgramNotStarted when it could not be started
    // (not found, not executable) and kProgramKilled when a signal ended it.
    // A program named without a folder is looked up on the PATH.  While it
    // runs, whileWaiting (when set) is called every few milliseconds, so
    // that a window can go on answering its user meanwhile.
    static constexpr int kProgramNotStarted = -1;
    static constexpr int kProgramKilled = -2;
    virtual int runAndWait(const std::string& program, const std::vector<std::string>& args,
                           const std::function<void()>& whileWaiting) = 0;

    // ---- shell --------------------------------------------------------
    virtual bool openUrl(const std::string& url) = 0;
    virtual bool openFolder(const std::string& path) = 0;
    virtual bool sendMail(const std::string& to, const std::string& subject, const std::string& body,
                          const std::vector<std::string>& attachments) = 0;
    // Checks a downloaded file against its detached Ed25519 signature (64
    // bytes) made with the secret key of publicKeyHex (64 hex digits).
    virtual bool verifySignature(const std::string& file, const std::string& signatureFile,
                                 const std::string& publicKeyHex) = 0;
};

}  // namespace platform
}  // namespace klavo
