// Detached Ed25519 signatures of downloaded files (libsodium).
#pragma once

#include <string>

namespace klavo {
namespace platform {
namespace x11 {

// True when signatureFile holds exactly the 64-byte Ed25519 signature of the
// whole of file, made with the secret key that belongs to publicKeyHex (64
// hex digits).  A missing or empty key, a file larger than 512 MiB, an
// unreadable file or a signature of another size: false.
bool verifyEd25519File(const std::string& file, const std::string& signatureFile,
                       const std::string& publicKeyHex);

}  // namespace x11
}  // namespace platform
}  // namespace klavo
