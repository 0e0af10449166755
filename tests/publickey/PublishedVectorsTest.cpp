// SM2 and RSA against published vectors. SM2: the examples of GM/T 0003.5
// (the recommended curve, the default user ID 1234567812345678), whose
// signature and ciphertext were made with a fixed k; checking them needs no
// k. RSA: the PKCS #1 v2.1 vectors of RSA Laboratories (OAEP and PSS with
// SHA-1) and the PKCS #1 v1.5 signature vectors, as Debian's
// python3-cryptography-vectors ships them.
#include "encodings/BinaryText.h"
#include "publickey/Der.h"
#include "publickey/KeyReading.h"
#include "publickey/MessageSignature.h"
#include "publickey/PublicKeyText.h"
#include "publickey/RsaEncryption.h"
#include "publickey/Sm2Ciphertext.h"
#include "publickey/Sm2Key.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace marvessa {
namespace {

std::string Bytes(std::string_view hex) { return DecodeBinaryText(hex, BinaryTextInput::Hex, "vector"); }
std::string Hex(std::string_view bytes) {
    const std::u16string text = EncodeBinaryText(bytes, BinaryTextFormat::UpperHex);
    return std::string(text.begin(), text.end());
}

constexpr std::string_view kSm2Private = "3945208F7B2144B13F36E38AC6D39F95889393692860B51A42FB81EF4DF7C5B8";
constexpr std::string_view kSm2X = "09F9DF311E5421A150DD7D161E4BC5C672179FAD1833FC076BB08FF356F35020";
constexpr std::string_view kSm2Y = "CCEA490CE26775A52DC6EA718CC1AA600AED05FBF35E084A6632F6072DA9AD13";
constexpr std::string_view kSm2R = "F5A03B0648D2C4630EEAC513E1BB81A15944DA3827D5B74143AC7EACEEE720B3";
constexpr std::string_view kSm2S = "B1B6AA29DF212FD8763182BC0D421CA1BB9038FD1F7F42D4840B69C485BBC1AA";
// C1 = 04‖x‖y, and x itself starts with 04: without the 04 the ciphertext
// still starts with that byte, and only the C3 check tells the layouts apart.
constexpr std::string_view kSm2C1 =
    "0404EBFC718E8D1798620432268E77FEB6415E2EDE0E073C0F4F640ECD2E149A73E858F9D81E5430A57B36DAAB8F950A3C64E6EE6A63094D99283AFF767E124DF0";
constexpr std::string_view kSm2C3 = "59983C18F809E262923C53AEC295D30383B54E39D609D160AFCB1908D0BD8766";
constexpr std::string_view kSm2C2 = "21886CA989CA9C7D58087307CA93092D651EFA";

std::string Verified(const LoadedKey& key, std::string_view message, std::string_view signature,
                     SignatureOptions options = {}) {
    MessageSignature verifier(key, options, MessageSignature::Purpose::Verify);
    verifier.feed(message);
    return verifier.verify(signature);
}

TEST(Sm2Published, PrivateKeyGivesThePublishedPoint) {
    const LoadedKey key = ReadKey(kSm2Private, KeyAlgorithm::Sm2, KeyRole::Public);
    EXPECT_EQ(Hex(Sm2PublicPoint(key.key.get())), "04" + std::string(kSm2X) + std::string(kSm2Y));
}

// Every way of writing the public key reads as the same key, and the
// published signature verifies under each, as r‖s and as DER; any change
// of the message or the user ID fails.
TEST(Sm2Published, SignatureVerifiesUnderEveryKeyForm) {
    const std::string x(kSm2X), y(kSm2Y);
    const std::string compressed = ((Bytes(y).back() & 1) ? "03" : "02") + x;
    const std::string raw = std::string(kSm2R) + std::string(kSm2S);
    const std::string der = Hex(der::Element(der::kSequence, der::UnsignedInteger(Bytes(kSm2R)) +
                                                                 der::UnsignedInteger(Bytes(kSm2S))));
    for (const std::string& form : {"04" + x + y, x + y, compressed, std::string(kSm2Private)}) {
        const LoadedKey key = ReadKey(form, KeyAlgorithm::Sm2, KeyRole::Public);
        EXPECT_EQ(Verified(key, "message digest", Bytes(raw)), "") << key.form;
        EXPECT_EQ(Verified(key, "message digest", Bytes(der)), "") << key.form;
        EXPECT_NE(Verified(key, "message digesT", Bytes(raw)), "") << key.form;
        SignatureOptions otherId;
        otherId.userId = "1234567812345679";
        EXPECT_NE(Verified(key, "message digest", Bytes(raw), otherId), "") << key.form;
    }
}

// The published C1C3C2 ciphertext, and the same parts in the other layouts,
// decrypt to the published plaintext, and the layout is named.
TEST(Sm2Published, CiphertextDecryptsInEveryLayout) {
    const LoadedKey key = ReadKey(kSm2Private, KeyAlgorithm::Sm2, KeyRole::Private);
    const std::string c1(kSm2C1), c2(kSm2C2), c3(kSm2C3);
    const std::string asn1 =
        Hex(der::Element(der::kSequence, der::UnsignedInteger(Bytes(c1.substr(2, 64))) +
                                             der::UnsignedInteger(Bytes(c1.substr(66))) +
                                             der::Element(der::kOctetString, Bytes(c3)) +
                                             der::Element(der::kOctetString, Bytes(c2))));
    const struct {
        std::string hex, layout;
    } kCases[] = {
        {c1 + c3 + c2, "c1c3c2 with 04"},
        {c1.substr(2) + c3 + c2, "c1c3c2 without 04"},
        {c1 + c2 + c3, "c1c2c3 with 04"},
        {c1.substr(2) + c2 + c3, "c1c2c3 without 04"},
        {asn1, "asn1"},
    };
    for (const auto& [hex, layout] : kCases) {
        const Sm2Decryption decryption = Sm2Decrypt(key.key.get(), Bytes(hex), std::nullopt);
        EXPECT_EQ(decryption.plaintext, "encryption standard") << layout;
        EXPECT_EQ(Sm2FormatName(decryption.format), layout);
    }
    // A changed byte of C2 fails the C3 check in every layout.
    std::string changed = Bytes(c1 + c3 + c2);
    changed.back() ^= 1;
    EXPECT_THROW(Sm2Decrypt(key.key.get(), changed, std::nullopt), OperationError);
}

// The RSA Laboratories vector files: "# Example N" starts a key, whose
// labelled numbers follow (the private key's "Exponent" after the public
// one's), then its examples, each a message and a ciphertext or signature.
struct RsaExample {
    std::string name, message, output;
};
struct RsaVectorKey {
    std::string name;
    std::map<std::string, std::string> numbers;
    std::vector<RsaExample> examples;
};

std::vector<RsaVectorKey> ReadRsaVectors(const std::string& file, const std::string& exampleHeading,
                                         const std::string& messageLabel, const std::string& outputLabel) {
    std::ifstream in(std::string(MARVESSA_RSA_VECTORS) + "/" + file);
    if (!in) throw std::runtime_error("missing " + file + " (python3-cryptography-vectors)");
    std::vector<RsaVectorKey> keys;
    std::string line, label, *target = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("# Example ")) {
            keys.push_back({line.substr(2), {}, {}});
            target = nullptr;
        } else if (line.starts_with("# " + exampleHeading) && !keys.empty()) {
            keys.back().examples.push_back({line.substr(2), {}, {}});
            target = nullptr;
        } else if (line.starts_with("# ") && line.find(':') != std::string::npos && !keys.empty()) {
            label = line.substr(2, line.find(':') - 2);
            RsaVectorKey& key = keys.back();
            if (!key.examples.empty() && label == messageLabel) target = &key.examples.back().message;
            else if (!key.examples.empty() && label == outputLabel) target = &key.examples.back().output;
            else if (key.examples.empty()) (target = &key.numbers[label])->clear();
            else target = nullptr;
        } else if (line.starts_with("#") || line.starts_with("=")) {
            target = nullptr;
        } else if (target) {
            for (const char c : line)
                if (std::isxdigit(static_cast<unsigned char>(c)))
                    *target += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return keys;
}

// The key as a PKCS#1 RSAPrivateKey, in hex, as a user might paste it.
std::string PrivateKeyHex(const RsaVectorKey& key) {
    std::string sequence = der::UnsignedInteger(std::string(1, '\0'));
    for (const char* label : {"Modulus", "Public exponent", "Exponent", "Prime 1", "Prime 2", "Prime exponent 1",
                              "Prime exponent 2", "Coefficient"}) {
        const auto number = key.numbers.find(label);
        if (number == key.numbers.end()) throw std::runtime_error(key.name + " has no " + label);
        sequence += der::UnsignedInteger(Bytes(number->second));
    }
    return Hex(der::Element(der::kSequence, sequence));
}

size_t CountExamples(const std::vector<RsaVectorKey>& keys) {
    size_t count = 0;
    for (const RsaVectorKey& key : keys) count += key.examples.size();
    return count;
}

TEST(RsaPublished, OaepVectorsDecrypt) {
    const std::vector<RsaVectorKey> keys =
        ReadRsaVectors("pkcs-1v2-1d2-vec/oaep-vect.txt", "OAEP Example", "Message", "Encryption");
    ASSERT_EQ(keys.size(), 10u);
    ASSERT_EQ(CountExamples(keys), 60u);
    for (const RsaVectorKey& vector : keys) {
        const LoadedKey key = ReadKey(PrivateKeyHex(vector), KeyAlgorithm::Rsa, KeyRole::Private);
        EXPECT_EQ(key.form, "PKCS#1 DER as hex");
        for (const RsaExample& example : vector.examples)
            EXPECT_EQ(Hex(RsaDecrypt(key.key.get(), Bytes(example.output), RsaEncryptionPadding::Oaep, false)),
                      example.message)
                << example.name;
    }
}

TEST(RsaPublished, PssVectorsVerify) {
    const std::vector<RsaVectorKey> keys =
        ReadRsaVectors("pkcs-1v2-1d2-vec/pss-vect.txt", "PSS Example", "Message to be signed", "Signature");
    ASSERT_EQ(keys.size(), 10u);
    ASSERT_EQ(CountExamples(keys), 60u);
    SignatureOptions pss;
    pss.digest = FindDigest("sha1");
    pss.padding = RsaSignaturePadding::Pss;
    SignatureOptions pkcs1 = pss;
    pkcs1.padding = RsaSignaturePadding::Pkcs1;
    for (const RsaVectorKey& vector : keys) {
        const LoadedKey key = ReadKey(PrivateKeyHex(vector), KeyAlgorithm::Rsa, KeyRole::Public);
        for (const RsaExample& example : vector.examples) {
            EXPECT_EQ(Verified(key, Bytes(example.message), Bytes(example.output), pss), "") << example.name;
            EXPECT_NE(Verified(key, Bytes(example.message), Bytes(example.output), pkcs1), "") << example.name;
        }
    }
}

// PKCS#1 v1.5 signatures have no randomness: ours are the published bytes.
TEST(RsaPublished, Pkcs1SignaturesAreThePublishedOnes) {
    const std::vector<RsaVectorKey> keys = ReadRsaVectors("pkcs1v15sign-vectors.txt", "PKCS#1 v1.5 Signature Example",
                                                          "Message to be signed", "Signature");
    ASSERT_EQ(CountExamples(keys), 300u);
    SignatureOptions options;
    options.digest = FindDigest("sha1");
    for (const RsaVectorKey& vector : keys) {
        const LoadedKey key = ReadKey(PrivateKeyHex(vector), KeyAlgorithm::Rsa, KeyRole::Private);
        for (const RsaExample& example : vector.examples) {
            MessageSignature signer(key, options, MessageSignature::Purpose::Sign);
            // In two pieces: the message goes through the hash as it comes.
            const std::string message = Bytes(example.message);
            signer.feed(std::string_view(message).substr(0, message.size() / 3));
            signer.feed(std::string_view(message).substr(message.size() / 3));
            EXPECT_EQ(Hex(signer.sign()), example.output) << example.name;
        }
    }
}

}  // namespace
}  // namespace marvessa
