// keygen, pk-encrypt, pk-decrypt, sign and verify on the command line: what
// they print, their exit statuses, and what their errors say. Keys are the
// GM/T 0003.5 example key and keys the commands make; the openssl command
// checks them in openssl_interop.sh.
#include "tests/cli/CliRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace marvessa::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kPrivate = "3945208F7B2144B13F36E38AC6D39F95889393692860B51A42FB81EF4DF7C5B8";
constexpr const char* kPublic =
    "0409F9DF311E5421A150DD7D161E4BC5C672179FAD1833FC076BB08FF356F35020CCEA490CE26775A52DC6EA718CC1AA600AED05FBF35E084A6632F6072DA9AD13";
constexpr const char* kSignature =
    "F5A03B0648D2C4630EEAC513E1BB81A15944DA3827D5B74143AC7EACEEE720B3B1B6AA29DF212FD8763182BC0D421CA1BB9038FD1F7F42D4840B69C485BBC1AA";

std::filesystem::path TemporaryDirectory() {
    const std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                            ("marvessa-pk-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    return directory;
}

std::string Line(const std::string& output, const std::string& label) {
    const size_t at = output.find(label + ": ");
    if (at == std::string::npos) return {};
    const size_t start = at + label.size() + 2;
    return output.substr(start, output.find('\n', start) - start);
}

TEST(PublicKeyCli, VerifySaysOkOrWhyNotWithNothingOnStandardOutput) {
    const std::vector<std::string> verify = {"verify", "--algorithm", "sm2", "--public-key", kPublic, "--signature",
                                             kSignature};
    CliRun run = RunCliWith(verify, "message digest");
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.out, "OK\n");
    run = RunCliWith(verify, "message digest!");
    EXPECT_EQ(run.status, kExitTransformError);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "marvessa-cli: the signature does not match: a changed message, another key, or another user ID\n");
    std::vector<std::string> shortened = verify;
    shortened[6] = std::string(kSignature).substr(0, 120);
    run = RunCliWith(shortened, "message digest");
    EXPECT_EQ(run.status, kExitTransformError);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("not an SM2 signature: the signature is 60 bytes, neither r‖s (64 bytes) nor DER"));
}

// Signing, encrypting and decrypting with keys keygen made, in each of its
// formats, and the key's form said under --verbose.
TEST(PublicKeyCli, KeygenKeysWorkInEveryFormat) {
    for (const char* algorithm : {"sm2", "rsa"})
        for (const char* format : {"hex", "pem", "base64"}) {
            const CliRun keys = RunCliWith({"keygen", "--algorithm", algorithm, "--format", format});
            ASSERT_EQ(keys.status, kExitOk) << keys.err;
            std::string privateKey, publicKey;
            if (std::string_view(format) == "pem") {
                const size_t split = keys.out.find("-----BEGIN PUBLIC KEY-----");
                privateKey = keys.out.substr(0, split);
                publicKey = keys.out.substr(split);
            } else {
                privateKey = Line(keys.out, "private key");
                publicKey = Line(keys.out, "public key");
            }
            const std::string message = "分段 message";
            const CliRun signature =
                RunCliWith({"sign", "--algorithm", algorithm, "--private-key", privateKey, "-n"}, message);
            ASSERT_EQ(signature.status, kExitOk) << signature.err;
            const CliRun verified = RunCliWith({"verify", "--algorithm", algorithm, "--public-key", publicKey,
                                                "--signature", signature.out, "--verbose"},
                                               message);
            EXPECT_EQ(verified.out, "OK\n") << algorithm << " " << format << ": " << verified.err;
            const CliRun encrypted =
                RunCliWith({"pk-encrypt", "--algorithm", algorithm, "--public-key", publicKey, "-n"}, message);
            const CliRun decrypted = RunCliWith(
                {"pk-decrypt", "--algorithm", algorithm, "--private-key", privateKey, "-n", "--verbose"}, encrypted.out);
            EXPECT_EQ(decrypted.out, message) << decrypted.err;
            const std::string expectedForm = std::string_view(format) == "pem" ? "PKCS#8 PEM"
                                             : std::string_view(algorithm) == "sm2" && std::string_view(format) == "hex"
                                                 ? "raw hex private key (32 bytes)"
                                                 : std::string("PKCS#8 DER as ") + (format[0] == 'h' ? "hex" : "Base64");
            EXPECT_THAT(decrypted.err, HasSubstr(" private key, " + expectedForm + "\n")) << algorithm << " " << format;
        }
}

TEST(PublicKeyCli, RsaSegmentsLongPlaintextsOnlyWhenAsked) {
    const CliRun keys = RunCliWith({"keygen", "--algorithm", "rsa", "--format", "base64"});
    const std::string privateKey = Line(keys.out, "private key"), publicKey = Line(keys.out, "public key");
    const std::string plaintext(1000, 'x');
    for (const char* padding : {"pkcs1", "oaep", "oaep-sha256"}) {
        const std::vector<std::string> encrypt = {"pk-encrypt", "--algorithm", "rsa", "--rsa-padding", padding,
                                                  "--public-key", publicKey, "-n"};
        CliRun run = RunCliWith(encrypt, plaintext);
        EXPECT_EQ(run.status, kExitTransformError);
        EXPECT_THAT(run.err, HasSubstr("the plaintext is 1000 bytes; one RSA-2048 block with "));
        std::vector<std::string> segmented = encrypt;
        segmented.push_back("--segment");
        run = RunCliWith(segmented, plaintext);
        ASSERT_EQ(run.status, kExitOk);
        const std::vector<std::string> decrypt = {"pk-decrypt", "--algorithm", "rsa", "--rsa-padding", padding,
                                                  "--private-key", privateKey, "-n", "--segment"};
        EXPECT_EQ(RunCliWith(decrypt, run.out).out, plaintext) << padding;
        std::vector<std::string> listing = decrypt;
        listing.push_back("--list-formats");
        EXPECT_EQ(RunCliWith(listing, run.out).out, padding) << padding;
    }
}

// A message is taken whole (and SM2 takes many times its size to encrypt
// it), so its size is bounded: bulk data is refused with the way to go, not
// read until memory runs out.
TEST(PublicKeyCli, RefusesMessagesPastTwoMebibytes) {
    const std::string large((size_t{2} << 20) + 1, 'x');
    const CliRun run = RunCliWith({"pk-encrypt", "--algorithm", "sm2", "--public-key", kPublic, "-n"}, large);
    EXPECT_EQ(run.status, kExitTransformError);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("the plaintext is over 2 MiB: public-key encryption takes a message whole"));
}

// Errors name what is wrong and never show the key.
TEST(PublicKeyCli, ErrorsNameTheProblemAndNeverTheKey) {
    const std::string secret = "3945208F7B2144B13F36E38AC6D39F95889393692860B51A42FB81EF4DF7C5";  // 31 bytes
    const struct {
        std::vector<std::string> args;
        std::string error;
    } kCases[] = {
        {{"sign", "--private-key", kPrivate}, "choose --algorithm sm2 or rsa"},
        {{"sign", "--algorithm", "sm2"}, "give the private key: --private-key KEY (or @FILE)"},
        {{"sign", "--algorithm", "sm2", "--private-key", kPublic},
         "the private key is a public key (raw hex 04‖x‖y); signing and decryption need the private key"},
        {{"sign", "--algorithm", "rsa", "--private-key", kPrivate},
         "the private key is hex but no RSA key in DER (PKCS#8, PKCS#1, SEC1 or SubjectPublicKeyInfo)"},
        {{"sign", "--algorithm", "sm2", "--private-key", secret},
         "the private key is hex but no SM2 key in DER (PKCS#8, PKCS#1, SEC1 or SubjectPublicKeyInfo)"},
        {{"sign", "--algorithm", "sm2", "--private-key", "@/nonexistent/key.pem"},
         "the private key file '/nonexistent/key.pem' cannot be read: No such file or directory"},
        {{"sign", "--algorithm", "sm2", "--private-key", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----"},
         "the private key PEM block 'PRIVATE KEY' does not hold an SM2 key"},
        {{"sign", "--algorithm", "sm2", "--private-key", kPrivate, "--hash", "sha256"},
         "SM2 signs with SM3 only; give no --hash or --hash sm3"},
        {{"sign", "--algorithm", "rsa", "--private-key", kPrivate, "--signature-format", "raw"},
         "--sm2-format, --no-prefix, --user-id and --signature-format are SM2's"},
        {{"pk-encrypt", "--algorithm", "sm2", "--public-key", std::string(kPublic).replace(10, 2, "00")},
         "the public key is not an SM2 key: the point is not on the curve"},
        {{"pk-decrypt", "--algorithm", "sm2", "--private-key", kPrivate, "--text", std::string(kPublic)},
         "the SM2 ciphertext has none of the layouts: it is 65 bytes, shorter than C1 and C3 (96 bytes, 97 with 04)"},
        // C1 a point of the curve, C3 and C2 made up.
        {{"pk-decrypt", "--algorithm", "sm2", "--private-key", kPrivate, "--text", kPublic + std::string(66, 'a')},
         "the SM2 ciphertext does not decrypt under this private key in any layout (C1C3C2, C1C2C3, ASN.1), with or "
         "without 04: the C3 check failed (a wrong key, or a changed or cut ciphertext)"},
        {{"pk-decrypt", "--algorithm", "sm2", "--private-key", kPrivate, "--text", "3003020101"},
         "the SM2 ciphertext has none of the layouts: C1's y is missing"},
    };
    for (const auto& [args, error] : kCases) {
        const CliRun run = RunCliWith(args, "message");
        EXPECT_EQ(run.status, kExitTransformError) << error;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "marvessa-cli: " + error + "\n");
        EXPECT_THAT(run.err, Not(HasSubstr("3945208F")));
    }
}

TEST(PublicKeyCli, KeygenFilesArePrivateAndNeverReplacedUnasked) {
    const std::filesystem::path directory = TemporaryDirectory();
    const std::string privatePath = directory / "key.pem", publicPath = directory / "key.pub.pem";
    std::filesystem::remove(privatePath);
    std::filesystem::remove(publicPath);
    const std::vector<std::string> keygen = {"keygen", "--algorithm", "sm2", "--format", "pem",
                                             "--private-out", privatePath, "--public-out", publicPath};
    CliRun run = RunCliWith(keygen);
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "");
    struct stat status {};
    ASSERT_EQ(::stat(privatePath.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    std::ifstream file(privatePath);
    const std::string first((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    run = RunCliWith(keygen);
    EXPECT_EQ(run.status, kExitTransformError);
    EXPECT_EQ(run.err, "marvessa-cli: '" + privatePath + "' exists; --force replaces it\n");
    std::vector<std::string> forced = keygen;
    forced.push_back("--force");
    ASSERT_EQ(RunCliWith(forced).status, kExitOk);
    ASSERT_EQ(::stat(privatePath.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    std::ifstream again(privatePath);
    const std::string second((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_NE(first, second);
    // The files read back as the pair they are.
    const CliRun signature = RunCliWith({"sign", "--algorithm", "sm2", "--private-key", "@" + privatePath}, "m");
    EXPECT_EQ(RunCliWith({"verify", "--algorithm", "sm2", "--public-key", "@" + publicPath, "--signature",
                          signature.out}, "m").out, "OK\n");
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace marvessa::cli
