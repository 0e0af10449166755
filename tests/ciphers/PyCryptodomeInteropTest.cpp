// Every cipher, padding, digest and HMAC PyCryptodome has, checked against it
// in both directions: its ciphertext must be ours, ours must decrypt there,
// and its ciphertext must decrypt here. PyCryptodome is a separate
// implementation (its own C code), so this catches what pinning the
// library we call cannot. It has no SM3 or SM4: those rest on the GB/T
// examples.

#include "ciphers/CipherStream.h"
#include "common/Hex.h"
#include "digests/StandardDigest.h"
#include "tests/support/LinePeer.h"
#include "tests/support/RandomBytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace marvessa {
namespace {

using testing::PeerExchange;
using Exchange = PeerExchange;

// The peer's form of hex, used for requests and for expected answers, so the two sides are
// compared as text and a mismatch prints readably.
std::string Hex(std::string_view bytes) { return testing::PeerHex(bytes); }
std::string Bytes(const std::string& hex) { return testing::PeerBytes(hex); }

// The first operand has to be a std::string, so that the + signs join strings; the macros alone
// would be bare literals.
const std::string kPeer = std::string(MARVESSA_SYSTEM_PYTHON) + " " + MARVESSA_PYCRYPTODOME_PEER;

void Check(const std::vector<Exchange>& exchanges) { testing::CheckWithPeer(kPeer, exchanges); }

// Collects the exchanges for all combinations and sends them in one batch, while theirs keeps the
// parameters and plaintexts. After that batch the peer encrypts the same plaintexts under the same
// keys, and its answers are decrypted here.
TEST(PyCryptodomeInterop, CiphersBothWays) {
    std::mt19937 rng(2016);
    std::vector<Exchange> exchanges;
    std::vector<std::pair<CipherParameters, std::string>> theirs;  // to decrypt here afterwards
    for (const CipherAlgorithm& algorithm : AllCiphers()) {
        // PyCryptodome has no SM4, nor CFB of one bit (the vectors pin that).
        if (algorithm.name.starts_with("sm4") || algorithm.mode == CipherMode::Cfb1) continue;
        for (const Padding padding : kAllPaddings) {
            // Two different questions are asked of the cipher: acceptsPadding says whether a
            // padding may be combined with it at all, takesPadding whether padding none then
            // demands whole blocks. A cipher for which only the first holds is tested with
            // paddings and, under none, with all the lengths.
            if (!algorithm.acceptsPadding() && padding != Padding::None) continue;
            // 15, 16 and 17 lie on both sides of a 16-byte block boundary; 100 runs over several
            // blocks and ends inside one.
            for (const size_t length : {0, 1, 15, 16, 17, 100}) {
                if (padding == Padding::None && algorithm.takesPadding() && length % algorithm.blockBytes != 0) continue;
                CipherParameters parameters;
                parameters.cipher = &algorithm;
                parameters.padding = padding;
                parameters.key = testing::RandomBytes(rng, algorithm.keyBytes);
                parameters.iv = testing::RandomBytes(rng, algorithm.ivBytes());
                // The additional data gets lengths 0, 1, 15, 16, 17 and 0, so an authenticated
                // cipher is tried without any, and with data just short of, at and just past 16
                // bytes.
                if (algorithm.authenticated()) parameters.aad = testing::RandomBytes(rng, length % 20);
                std::string plaintext = testing::RandomBytes(rng, length);
                // Zero padding cannot be told from zeros at the end of the text, so the last byte
                // is made nonzero to let the text come back whole.
                if (padding == Padding::Zero && !plaintext.empty()) plaintext.back() = 'z';
                const std::string ours = EncryptBytes(parameters, plaintext);
                const std::string fields = std::string(algorithm.name) + " " + std::string(PaddingName(padding)) + " " +
                                           Hex(parameters.key) + " " + Hex(parameters.iv) + " " +
                                           Hex(parameters.aad) + " ";
                const std::string label = std::string(algorithm.name) + " " + std::string(PaddingName(padding)) +
                                          " " + std::to_string(length) + " bytes";
                // ISO 10126 pads with random bytes: only decryption can agree.
                if (padding != Padding::Iso10126)
                    exchanges.push_back({"encrypt " + fields + Hex(plaintext), Hex(ours), "their ciphertext, " + label});
                exchanges.push_back({"decrypt " + fields + Hex(ours), Hex(plaintext), "our ciphertext there, " + label});
                // The copy keeps a pointer to the algorithm, used again after the loop, so the
                // list from AllCiphers must still exist then.
                theirs.push_back({parameters, plaintext});
            }
        }
    }
    Check(exchanges);

    // Their ciphertexts (random ISO 10126 padding included) decrypt here.
    std::vector<std::string> requests;
    for (const auto& [parameters, plaintext] : theirs)
        requests.push_back("encrypt " + std::string(parameters.cipher->name) + " " +
                           std::string(PaddingName(parameters.padding)) + " " + Hex(parameters.key) + " " +
                           Hex(parameters.iv) + " " + Hex(parameters.aad) + " " + Hex(plaintext));
    const std::vector<std::string> answers = testing::AskPeer(kPeer, requests);
    // Must hold before the loop, which pairs answers and plaintexts by index.
    ASSERT_EQ(answers.size(), theirs.size());
    for (size_t i = 0; i < theirs.size(); ++i)
        EXPECT_EQ(Hex(DecryptBytes(theirs[i].first, Bytes(answers[i]))), Hex(theirs[i].second))
            << "their ciphertext here: " << requests[i];
}

// Covers both ways of deriving the key. For each, our output is first decrypted by the peer, then
// rebuilt by it from the same salt and compared byte for byte.
TEST(PyCryptodomeInterop, PassphraseFormatBothWays) {
    std::mt19937 rng(5);
    std::vector<Exchange> exchanges;
    std::vector<std::pair<CipherParameters, std::string>> theirs;
    for (const char* name : {"aes-128-cbc", "aes-256-cbc"}) {
        for (const KeyDerivationMethod method : {KeyDerivationMethod::BytesToKey, KeyDerivationMethod::Pbkdf2}) {
            CipherParameters parameters;
            parameters.cipher = FindCipher(name);
            parameters.padding = Padding::Pkcs7;
            // The space and the Chinese characters do no harm to the request line, whose fields
            // are separated by spaces, because the passphrase travels as hex.
            parameters.passphrase = "口令 " + std::to_string(rng());
            parameters.derivation.method = method;
            const std::string kdf = method == KeyDerivationMethod::Pbkdf2 ? "pbkdf2" : "md5";
            const std::string plaintext = testing::RandomBytes(rng, 37);
            const std::string ours = EncryptBytes(parameters, plaintext);  // a random salt
            exchanges.push_back({"salted-decrypt " + std::string(name) + " " + kdf + " " +
                                     Hex(*parameters.passphrase) + " " + Hex(ours),
                                 Hex(plaintext), std::string(name) + " " + kdf});
            // Bytes 0 to 7 are the "Salted__" mark and bytes 8 to 15 the salt. The 37-byte text is
            // padded to 48, so the whole output is 64 bytes. Without this salt the peer would pick
            // or need another, and its ciphertext could not equal ours.
            const std::string salt = ours.substr(8, 8);
            parameters.salt = salt;
            exchanges.push_back({"salted-encrypt " + std::string(name) + " " + kdf + " " +
                                     Hex(*parameters.passphrase) + " " + Hex(salt) + " " + Hex(plaintext),
                                 Hex(ours), std::string(name) + " " + kdf});
        }
    }
    Check(exchanges);
}

TEST(PyCryptodomeInterop, DigestsAndHmacs) {
    std::mt19937 rng(180);
    std::vector<Exchange> exchanges;
    for (const DigestAlgorithm& algorithm : AllDigests()) {
        if (algorithm.name == "sm3") continue;
        // 55 is the longest message whose end mark and 8-byte length still fit in one 64-byte
        // block: 55 + 1 + 8 = 64. A message of 64 bytes fills a block and pushes them into the
        // next.
        for (const size_t length : {0, 3, 55, 64, 135, 1000}) {
            const std::string message = testing::RandomBytes(rng, length);
            exchanges.push_back({"digest " + std::string(algorithm.name) + " " + Hex(message),
                                 Hex(DigestBytes(algorithm, message)), std::string(algorithm.name)});
            // A digest for which hash() gives nothing has its plain digest checked and is passed
            // over for HMAC.
            if (!algorithm.hash()) continue;
            // The empty key is filled up with zeros by HMAC, while 200 bytes exceed even the
            // 128-byte block of SHA-512, so that key is hashed before use.
            for (const size_t keyLength : {0, 16, 200}) {
                const std::string key = testing::RandomBytes(rng, keyLength);
                exchanges.push_back({"hmac " + std::string(algorithm.name) + " " + Hex(key) + " " + Hex(message),
                                     Hex(HmacBytes(algorithm, key, message)), "hmac " + std::string(algorithm.name)});
            }
        }
    }
    Check(exchanges);
}

}  // namespace
}  // namespace marvessa
