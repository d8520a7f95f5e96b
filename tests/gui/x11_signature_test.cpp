// Detached Ed25519 signatures of downloaded packages, checked as the update
// path checks them: only the exact file signed with the key's secret passes.
#include <gtest/gtest.h>
#include <sodium.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/x11/x11_signature.h"
#include "support/temp_dir.h"

namespace {

using klavo::platform::x11::verifyEd25519File;

// Each test gets a fresh key pair, a 200000-byte package in its own temporary directory and,
// beside it, the package's detached signature under the same name plus ".sig".
class SignatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // sodium_init returns a negative value on failure; both 0 and 1 leave the library usable.
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(pk_, sk_);
        // The key is handed over as hex, two characters per byte of the 32-byte public key, plus
        // the terminator that sodium_bin2hex writes.
        char hex[2 * crypto_sign_PUBLICKEYBYTES + 1];
        sodium_bin2hex(hex, sizeof hex, pk_, sizeof pk_);
        key_ = hex;
        file_ = dir_.path().ToStdString() + "/klavo_1.5.9.0_amd64.deb";
        sig_ = file_ + ".sig";
        content_.assign(200000, 'x');
        // The i*7 pattern makes neighbouring bytes differ, so flipping one byte or cutting the
        // file changes the signed message.
        for (size_t i = 0; i < content_.size(); ++i) content_[i] = char(i * 7);
        write(file_, content_);
        write(sig_, signatureOf(content_, sk_));
    }
    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    // Returns the raw 64-byte detached signature, not hex; the .sig file holds exactly these
    // bytes.
    static std::string signatureOf(const std::string& m, const unsigned char* sk) {
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(m.data()), m.size(), sk);
        return std::string(reinterpret_cast<char*>(sig), sizeof sig);
    }

    TempDir dir_;
    unsigned char pk_[crypto_sign_PUBLICKEYBYTES], sk_[crypto_sign_SECRETKEYBYTES];
    std::string key_, file_, sig_, content_;
};

TEST_F(SignatureTest, TheSignedFilePasses) { EXPECT_TRUE(verifyEd25519File(file_, sig_, key_)); }

TEST_F(SignatureTest, AnyChangeFails) {
    std::string flipped = content_;
    // Flips only the lowest bit of one byte deep in the file.
    flipped[123456] ^= 1;
    write(file_, flipped);
    EXPECT_FALSE(verifyEd25519File(file_, sig_, key_)) << "one flipped byte";
    write(file_, content_.substr(0, content_.size() / 2));
    EXPECT_FALSE(verifyEd25519File(file_, sig_, key_)) << "a cut-off file";
    // Restoring the content and asserting that it passes again makes the next failure depend on
    // the other key alone.
    write(file_, content_);
    ASSERT_TRUE(verifyEd25519File(file_, sig_, key_));
    unsigned char otherPk[crypto_sign_PUBLICKEYBYTES], otherSk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(otherPk, otherSk);
    write(sig_, signatureOf(content_, otherSk));
    EXPECT_FALSE(verifyEd25519File(file_, sig_, key_)) << "signed by another key";
}

TEST_F(SignatureTest, MissingOrMalformedPartsFail) {
    EXPECT_FALSE(verifyEd25519File(file_, sig_ + ".none", key_)) << "no signature";
    EXPECT_FALSE(verifyEd25519File(file_ + ".none", sig_, key_)) << "no file";
    EXPECT_FALSE(verifyEd25519File(file_, sig_, "")) << "no key built in";
    // Dropping two hex characters leaves 62, one byte short of a key.
    EXPECT_FALSE(verifyEd25519File(file_, sig_, key_.substr(2))) << "a short key";
    EXPECT_FALSE(verifyEd25519File(file_, sig_, std::string(64, 'z'))) << "not hex";
    // The trailing newline makes the signature file 65 bytes, so a valid signature in a file of
    // the wrong size still fails.
    write(sig_, signatureOf(content_, sk_) + "\n");
    EXPECT_FALSE(verifyEd25519File(file_, sig_, key_)) << "a signature of another size";
}

}  // namespace
