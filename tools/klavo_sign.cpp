// Keys and signatures for the update path: the maker signs each package
// with the secret key, and the program checks the signature with the public
// key it was built with (KLAVO_UPDATE_PUBLIC_KEY) or the one the machine's
// settings name.
//
//   klavo-sign keygen SECRET_FILE     writes a new secret key (mode 0600)
//                                     and prints the public key (hex)
//   klavo-sign public SECRET_FILE     prints the public key of a secret key
//   klavo-sign sign SECRET_FILE FILE  writes FILE.sig (64 bytes)
#include <sodium.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: klavo-sign keygen|public SECRET_FILE | sign SECRET_FILE FILE\n");
    return 2;
}

bool readFile(const char* path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile(const std::string& path, const unsigned char* data, size_t size, mode_t mode) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    chmod(path.c_str(), mode);
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

void printPublic(const unsigned char* secret) {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    crypto_sign_ed25519_sk_to_pk(pk, secret);
    char hex[2 * sizeof pk + 1];
    sodium_bin2hex(hex, sizeof hex, pk, sizeof pk);
    std::printf("%s\n", hex);
}

}  // namespace

int main(int argc, char** argv) {
    if (sodium_init() < 0 || argc < 3) return usage();
    const std::string cmd = argv[1];
    if (cmd == "keygen" && argc == 3) {
        unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(pk, sk);
        if (!writeFile(argv[2], sk, sizeof sk, 0600)) return std::perror(argv[2]), 1;
        printPublic(sk);
        return 0;
    }
    std::vector<unsigned char> secret;
    if (!readFile(argv[2], secret) || secret.size() != crypto_sign_SECRETKEYBYTES) {
        std::fprintf(stderr, "%s: not a secret key\n", argv[2]);
        return 1;
    }
    if (cmd == "public" && argc == 3) {
        printPublic(secret.data());
        return 0;
    }
    if (cmd == "sign" && argc == 4) {
        std::vector<unsigned char> message;
        if (!readFile(argv[3], message)) return std::perror(argv[3]), 1;
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, message.data(), message.size(), secret.data());
        const std::string out = std::string(argv[3]) + ".sig";
        if (!writeFile(out, sig, sizeof sig, 0644)) return std::perror(out.c_str()), 1;
        return 0;
    }
    return usage();
}
