/*
 * Checks a detached Ed25519 signature with libsodium. The hex public key is decoded, then the
 * signature file and the signed file are each read whole into memory, with a size cap on each,
 * before one detached verification over all the bytes.
 */
#include "platform/x11/x11_signature.h"

#include <sodium.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace klavo {
namespace platform {
namespace x11 {

namespace {

// 512 shifted left by 20 is 512 × 1,048,576 = 536,870,912 bytes, the 512 MiB cap.
constexpr std::streamoff kMaxFile = std::streamoff(512) << 20;

// Opening at the end lets tellg() give the size, so an oversized or unmeasurable file (tellg() of
// -1) is refused before any allocation. An empty file succeeds without a read.
bool readAll(const std::string& path, std::vector<unsigned char>& bytes, std::streamoff limit) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || size > limit) return false;
    bytes.resize(size_t(size));
    in.seekg(0);
    return size == 0 || bool(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

}  // namespace

bool verifyEd25519File(const std::string& file, const std::string& signatureFile,
                       const std::string& publicKeyHex) {
    if (sodium_init() < 0) return false;
    unsigned char key[crypto_sign_PUBLICKEYBYTES];
    size_t keyLength = 0;
    // Exactly 64 hex digits with nothing ignored; keyLength confirms that all 32 bytes were
    // filled.
    if (publicKeyHex.size() != 2 * sizeof key ||
        sodium_hex2bin(key, sizeof key, publicKeyHex.data(), publicKeyHex.size(), nullptr, &keyLength,
                       nullptr) != 0 ||
        keyLength != sizeof key)
        return false;
    std::vector<unsigned char> signature, message;
    if (!readAll(signatureFile, signature, 1024) || signature.size() != crypto_sign_BYTES) return false;
    if (!readAll(file, message, kMaxFile)) return false;
    return crypto_sign_verify_detached(signature.data(), message.data(), message.size(), key) == 0;
}

}  // namespace x11
}  // namespace platform
}  // namespace klavo
