// The local command service on Linux: a Unix-domain stream socket in the
// user's private runtime folder, watched from the GLib main loop.
//
// Safety rests on three checks, each enough on its own against another user:
//   - the folder: $XDG_RUNTIME_DIR when it is ours and closed to group and
//     others, else /tmp/klavo-<uid> created with mode 0700 and refused when
//     it exists as anything but our own folder of mode 0700;
//   - the socket file: mode 0600; a file of that name that is not our own
//     socket is left alone and the service does not start;
//   - the peer: every accepted connection's credentials (SO_PEERCRED) must
//     name our user, else it is closed before anything is read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/local_ipc.h"

namespace klavo {
namespace platform {
namespace sys {

// The private runtime folder described above; empty when none is safe, and
// then problem (when given) says why, naming the folder.
std::string privateRuntimeDir(std::string* problem = nullptr);

// Why no service can be made here (the folder's problem); empty when one can.
std::string localServiceProblem();

// Creates the service "<folder>/<name>.sock"; null when it cannot be made
// safely (see LocalIpc::createLocalServer).
std::unique_ptr<LocalServer> createPosixLocalServer(const std::string& name, LocalServer::Handler handler);

// A client's conversation with the service "<folder>/<name>.sock" (see
// LocalIpc::converseWithLocalService): the folder must already be the
// private one, the socket and the process that listens on it ours.
LocalConversation converseWithPosixLocalService(const std::string& name,
                                                const std::vector<std::string>& lines, int timeoutMs);

}  // namespace sys
}  // namespace platform
}  // namespace klavo
