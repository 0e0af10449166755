// crypto-js and sm-crypto, the JavaScript libraries behind most web pages
// that encrypt, checked both ways: their ciphertext must be ours, ours must
// decrypt there, theirs here; CryptoJS.AES.decrypt(base64, passphrase) must
// read our "Salted__" output. They come from npm into the build tree (the
// node_peers fixture); without them the test fails rather than pass unseen.

#include "ciphers/CipherStream.h"
#include "digests/StandardDigest.h"
#include "tests/support/LinePeer.h"
#include "tests/support/RandomBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace marvessa {
namespace {

using testing::PeerExchange;
using testing::PeerHex;

// The macro must expand to a string literal, since it is joined to the next one by mere adjacency.
const std::string kModules = MARVESSA_NODE_PEERS "/node_modules";
// Built from kModules, so it must stay below it: objects at namespace scope are initialized in
// their order within the file. NODE_PATH lets node find the packages although they lie outside the
// script's own directory.
const std::string kPeer = "NODE_PATH=" + kModules + " node " + MARVESSA_NODE_PEER;

// A fatal failure in SetUp makes GoogleTest skip the test body, so no peer is started when a
// package directory is absent.
class NodeInterop : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kModules + "/crypto-js") || !std::filesystem::exists(kModules + "/sm-crypto"))
            FAIL() << "crypto-js and sm-crypto are not installed in " << kModules
                   << " (the node_peers_install test installs them with npm)";
    }
};

// Tells which combinations the peer can be asked for. The SM4 branch returns first, so the general
// rule below it, which looks at the mode and not at the padding, applies to the other ciphers
// only.
bool JavaScriptHas(const CipherAlgorithm& algorithm, Padding padding) {
    if (algorithm.name.starts_with("sm4"))  // sm-crypto: ECB and CBC, PKCS#7 or none
        return (algorithm.mode == CipherMode::Ecb || algorithm.mode == CipherMode::Cbc) &&
               (padding == Padding::Pkcs7 || padding == Padding::None);
    return !algorithm.authenticated() && algorithm.mode != CipherMode::Cfb8 && algorithm.mode != CipherMode::Cfb1;
}

// Works in two passes. The first sends our ciphertexts, computed in the loop, for the peer to
// reproduce and to decrypt; the second asks for the peer's own ciphertexts and decrypts them here.
// The second pass is what brings ISO 10126 output made by the peer to DecryptBytes.
TEST_F(NodeInterop, CiphersBothWays) {
    std::mt19937 rng(32907);
    std::vector<PeerExchange> exchanges;
    std::vector<std::pair<CipherParameters, std::string>> theirs;
    for (const CipherAlgorithm& algorithm : AllCiphers()) {
        for (const Padding padding : kAllPaddings) {
            if (!algorithm.takesPadding() && padding != Padding::None) continue;
            if (!JavaScriptHas(algorithm, padding)) continue;
            for (const size_t length : {0, 1, 16, 33}) {
                // A block mode without padding takes whole blocks only. Of these lengths 0 and 16
                // remain, for 8-byte and 16-byte blocks alike.
                if (padding == Padding::None && algorithm.takesPadding() && length % algorithm.blockBytes != 0) continue;
                CipherParameters parameters;
                parameters.cipher = &algorithm;
                parameters.padding = padding;
                parameters.key = testing::RandomBytes(rng, algorithm.keyBytes);
                parameters.iv = testing::RandomBytes(rng, algorithm.ivBytes());
                std::string plaintext = testing::RandomBytes(rng, length);
                // Removing zero padding also removes zeros that belonged to the text, so a random
                // plaintext ending in a zero byte would not come back whole.
                if (padding == Padding::Zero && !plaintext.empty()) plaintext.back() = 'z';
                const std::string ours = EncryptBytes(parameters, plaintext);
                // The dash fills the field that carries the additional data in the PyCryptodome
                // requests. JavaScriptHas lets no authenticated cipher through, so there is none
                // to send here.
                const std::string fields = std::string(algorithm.name) + " " + std::string(PaddingName(padding)) + " " +
                                           PeerHex(parameters.key) + " " + PeerHex(parameters.iv) + " - ";
                const std::string label =
                    std::string(algorithm.name) + " " + std::string(PaddingName(padding)) + " " + std::to_string(length);
                // ISO 10126 fills with random bytes, so two correct encryptions of one text differ
                // and only decryption can be compared.
                if (padding != Padding::Iso10126)
                    exchanges.push_back({"encrypt " + fields + PeerHex(plaintext), PeerHex(ours), "theirs, " + label});
                exchanges.push_back({"decrypt " + fields + PeerHex(ours), PeerHex(plaintext), "ours there, " + label});
                // The copied parameters still point at the algorithm, so the list from AllCiphers
                // must outlive this loop.
                theirs.push_back({parameters, plaintext});
            }
        }
    }
    testing::CheckWithPeer(kPeer, exchanges);

    std::vector<std::string> requests;
    for (const auto& [parameters, plaintext] : theirs)
        requests.push_back("encrypt " + std::string(parameters.cipher->name) + " " +
                           std::string(PaddingName(parameters.padding)) + " " + PeerHex(parameters.key) + " " +
                           PeerHex(parameters.iv) + " - " + PeerHex(plaintext));
    const std::vector<std::string> answers = testing::AskPeer(kPeer, requests);
    // Answers are matched to requests by position. A short reply must stop the test here, before
    // the loop indexes past its end.
    ASSERT_EQ(answers.size(), theirs.size());
    for (size_t i = 0; i < theirs.size(); ++i)
        EXPECT_EQ(PeerHex(DecryptBytes(theirs[i].first, testing::PeerBytes(answers[i]))), PeerHex(theirs[i].second))
            << "theirs here: " << requests[i];
}

// Key and iv are left unset, since both are derived from the passphrase and the salt. The
// derivation stays at its default too, which has to agree with the md5 named in the requests.
TEST_F(NodeInterop, CryptoJsPassphraseBothWays) {
    std::mt19937 rng(4);
    std::vector<PeerExchange> exchanges;
    // The empty passphrase is still a passphrase that was set, and must not be taken for a missing
    // one.
    for (const std::string passphrase : {"password", "口令 with 空格", ""}) {
        CipherParameters parameters;
        parameters.cipher = FindCipher("aes-256-cbc");
        parameters.padding = Padding::Pkcs7;
        parameters.passphrase = passphrase;
        const std::string plaintext = testing::RandomBytes(rng, 45);
        const std::string ours = EncryptBytes(parameters, plaintext);
        exchanges.push_back({"salted-decrypt aes-256-cbc md5 " + PeerHex(passphrase) + " " + PeerHex(ours),
                             PeerHex(plaintext), "CryptoJS.AES.decrypt of ours"});
        // The output starts with the 8 characters of "Salted__", then 8 bytes of salt, then the
        // ciphertext. With that salt handed over, the peer must arrive at the same bytes, header
        // included.
        parameters.salt = ours.substr(8, 8);
        exchanges.push_back({"salted-encrypt aes-256-cbc md5 " + PeerHex(passphrase) + " " +
                                 PeerHex(parameters.salt) + " " + PeerHex(plaintext),
                             PeerHex(ours), "CryptoJS's Salted__ form"});
    }
    testing::CheckWithPeer(kPeer, exchanges);
}

TEST_F(NodeInterop, DigestsAndHmacsWithSm3) {
    std::mt19937 rng(32905);
    std::vector<PeerExchange> exchanges;
    for (const char* name : {"md5", "sha1", "sha224", "sha256", "sha384", "sha512", "sm3"}) {
        const DigestAlgorithm& algorithm = *FindDigest(name);
        for (const size_t length : {0, 3, 64, 1000}) {
            const std::string message = testing::RandomBytes(rng, length);
            // Gives key lengths 1, 4, 65 and 1. The 65-byte key is longer than the 64-byte block
            // of MD5, SHA-1, SHA-256 and SM3, so there HMAC hashes the key first; SHA-384 and
            // SHA-512 have 128-byte blocks and use it as it is.
            const std::string key = testing::RandomBytes(rng, length % 100 + 1);
            exchanges.push_back({"digest " + std::string(name) + " " + PeerHex(message),
                                 PeerHex(DigestBytes(algorithm, message)), name});
            exchanges.push_back({"hmac " + std::string(name) + " " + PeerHex(key) + " " + PeerHex(message),
                                 PeerHex(HmacBytes(algorithm, key, message)), std::string("hmac ") + name});
        }
    }
    testing::CheckWithPeer(kPeer, exchanges);
}

}  // namespace
}  // namespace marvessa
