// The encrypt, decrypt, hash and hmac commands: their spellings, what they
// print, and that a failure leaves standard output empty. The expected
// ciphertexts are PyCryptodome's (Java's AES/CBC/PKCS5Padding gives the same)
// and `openssl enc`'s.
#include "tests/cli/CliRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

namespace marvessa::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Key and iv are 16 characters each, the 16 bytes that aes-128-cbc needs for both. The expected
// ciphertexts below depend on these letters.
const std::vector<std::string> kJavaCbc = {"--cipher", "aes-128-cbc", "--key", "1234567890123456",
                                           "--iv", "abcdefghijklmnop", "--padding", "pkcs7"};

// Takes args by value and appends to that copy, so kJavaCbc stays as it is for the next row.
// Nested calls put the command first: With({"encrypt"}, With(kJavaCbc, {"--text", "x"})) gives
// encrypt, then the cipher options, then --text x.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// AES-128-CTR from OpenSSL's EVP interface, written as hex and as Base64.
struct OpenSslCiphertext {
    std::string hex, base64;
};
OpenSslCiphertext OpenSslCtr(std::string_view key, std::string_view iv, std::string_view plaintext) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::string bytes(plaintext.size() + 16, '\0');
    int written = 0;
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    if (!EVP_EncryptInit_ex(context.get(), EVP_aes_128_ctr(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                            reinterpret_cast<const unsigned char*>(iv.data())) ||
        !EVP_EncryptUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(plaintext.data()),
                           static_cast<int>(plaintext.size())))
        throw std::runtime_error("OpenSSL AES-128-CTR failed");
    bytes.resize(static_cast<size_t>(written));
    std::string base64(4 * (bytes.size() + 2) / 3 + 1, '\0');
    base64.resize(static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()),
                                                      reinterpret_cast<const unsigned char*>(bytes.data()),
                                                      static_cast<int>(bytes.size()))));
    std::string hex;
    for (const unsigned char byte : bytes) {
        constexpr char kDigits[] = "0123456789abcdef";
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return {hex, base64};
}

// Short Base64 can be all hex digits ("6b60"): without --input, decrypt reads
// a text both ways and prints only a plaintext one reading decrypts to, or
// refuses. One to three characters in a stream mode, as OpenSSL encrypts them.
TEST(StandardCryptoCli, NeverPrintsAWrongPlaintextWhenTheFormIsNotGiven) {
    const std::string key = "0123456789abcdef";
    // Control codes too: text may hold them, so they tell no reading apart.
    const std::string characters[] = {"中", "文", "a", "Z", "é", "1", "。", "😀", "\x01", "\x7f"};
    std::mt19937 random(2301);
    size_t allHex = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string message;
        for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) message += characters[random() % std::size(characters)];
        // A new IV each time, so that the ciphertexts are as varied as real ones.
        std::string iv(16, '\0');
        for (char& byte : iv) byte = static_cast<char>(random() % 256);
        std::string ivHex;
        for (const unsigned char byte : iv) ivHex += "0123456789abcdef"[byte >> 4], ivHex += "0123456789abcdef"[byte & 15];
        const std::vector<std::string> decrypt = {"decrypt", "--cipher", "aes-128-ctr", "--key", key, "--iv-hex", ivHex};
        const OpenSslCiphertext ciphertext = OpenSslCtr(key, iv, message);
        allHex += ciphertext.base64.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        for (const std::string& text : {ciphertext.hex, ciphertext.base64}) {
            const CliRun run = RunCliWith(With(decrypt, {"--text", text}));
            if (run.status == 0) {
                ASSERT_EQ(run.out, message + "\n") << text;
            } else {
                ASSERT_EQ(run.err, "marvessa-cli: the ciphertext reads as hex and as Base64, and both decrypt: say "
                                   "which with --input hex or --input base64\n")
                    << text;
                ++refused;
            }
        }
    }
    // The case the reading both ways is for came up, and a refusal is rare:
    // a short message whose two readings both decrypt to text.
    EXPECT_GT(allHex, 3u);
    EXPECT_LT(refused, 200u);
}

// The passphrase forms of openssl enc 3, as it printed them:
//   echo -n hello | openssl enc -aes-256-cbc -pass pass:secret -S 0102030405060708 [OPTIONS] -a
//   openssl enc -aes-128-cbc -pass pass:secret -S 0102030405060708 -P
// (a salt given, or none, writes no "Salted__" header; openssl 3's -md is sha256).
TEST(StandardCryptoCli, DerivesKeysFromPassphrasesAsOpensslEncDoes) {
    const std::vector<std::string> base = {"--cipher", "aes-256-cbc", "--passphrase", "secret"};
    const struct {
        std::vector<std::string> options;
        std::string ciphertext;
    } cases[] = {
        {{"--salt-hex", "0102030405060708", "--md", "sha256"}, "d3EIo0w9L8HGVWCR9dRAbg=="},
        {{"--salt-hex", "0102030405060708", "--md", "SHA1"}, "oO0IzoOOIzwcRRwOXQjXEQ=="},
        {{"--salt-hex", "0102030405060708", "--iter", "100000"}, "JoONOvI2iBPfLhSP67haDQ=="},
        {{"--salt-hex", "0102030405060708", "--pbkdf2", "--md", "sha512"}, "Xcvlc5/4xdK/rKz7pC8mfQ=="},
        {{"--nosalt", "--md", "sha256"}, "kVWMsPc6Tw+p7VbAQu3cIQ=="},
        {{"--nosalt", "--pbkdf2"}, "G5lJ7kxQ/WSG/Qd9jrkFVA=="},
    };
    for (const auto& [options, ciphertext] : cases) {
        const std::vector<std::string> args = With(base, options);
        const CliRun encrypted = RunCliWith(With(With({"encrypt"}, args), {"--text", "hello"}));
        EXPECT_EQ(encrypted.out, ciphertext + "\n") << encrypted.err;
        const CliRun decrypted = RunCliWith(With(With({"decrypt"}, args), {"--text", ciphertext}));
        EXPECT_EQ(decrypted.out, "hello\n") << decrypted.err;
    }
    EXPECT_EQ(RunCliWith({"encrypt", "--cipher", "aes-128-cbc", "--passphrase", "secret", "--salt-hex",
                          "0102030405060708", "--md", "sha256", "--print-key"})
                  .out,
              "salt=0102030405060708\nkey=03B375940CB96C16F84FAA87F5EF39CC\niv =0BC7066CCD3E14456D9D74E438E35832\n");
    // The wrong derivation says which it tried and what else there is.
    const CliRun wrong = RunCliWith(With({"decrypt", "--cipher", "aes-256-cbc", "--passphrase", "secret", "--salt-hex",
                                          "0102030405060708", "--text", "d3EIo0w9L8HGVWCR9dRAbg=="},
                                         {}));
    EXPECT_EQ(wrong.status, 1);
    EXPECT_THAT(wrong.err, HasSubstr("the key came from the passphrase by EVP_BytesToKey with MD5"));
    EXPECT_THAT(RunCliWith({"encrypt", "--cipher", "aes-128-cbc", "--key", "k", "--md", "sha256", "--text", "a"}).err,
                HasSubstr("derive the key from a passphrase"));
}

// --plain: bytes that are no text go through as they are, or as hex or
// Base64 (ciphertexts from openssl enc -aes-128-cbc -K ... -iv ... -a).
TEST(StandardCryptoCli, EncryptsAndDecryptsBytesThatAreNoText) {
    const std::string key = "000102030405060708090a0b0c0d0e0f";
    const std::vector<std::string> cipher = {"--cipher", "aes-128-cbc", "--key-hex", key, "--iv-hex", key};
    const std::string bytes("\x00\xff\x10\x80\xc3" "binary\x00", 12);
    const CliRun raw = RunCliWith(With(With({"encrypt"}, cipher), {"--plain", "raw"}), bytes);
    EXPECT_EQ(raw.out, "4BdjLR9QVJLLNyxvIoE3dA==\n");
    const CliRun back = RunCliWith(With(With({"decrypt"}, cipher), {"--plain", "raw", "-n"}), "4BdjLR9QVJLLNyxvIoE3dA==");
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.out, bytes);
    // Without -n too: a newline after raw bytes would be one more byte of the
    // plaintext, on standard input or with --text.
    EXPECT_EQ(RunCliWith(With(With({"decrypt"}, cipher), {"--plain", "raw"}), "4BdjLR9QVJLLNyxvIoE3dA==").out, bytes);
    EXPECT_EQ(RunCliWith(With(With({"decrypt"}, cipher), {"--plain", "raw", "--text", "4BdjLR9QVJLLNyxvIoE3dA=="})).out,
              bytes);
    // The same bytes as text are refused: they are not UTF-8.
    EXPECT_EQ(RunCliWith(With({"decrypt"}, cipher), "4BdjLR9QVJLLNyxvIoE3dA==").status, 1);
    EXPECT_EQ(RunCliWith(With(With({"encrypt"}, cipher), {"--plain", "hex", "--text", "00ff10"})).out,
              "YlaAQm3vfU7sE4Gdx5zo+g==\n");
    EXPECT_EQ(RunCliWith(With(With({"decrypt"}, cipher), {"--plain", "hex", "--text", "YlaAQm3vfU7sE4Gdx5zo+g=="})).out,
              "00ff10\n");
    EXPECT_EQ(RunCliWith(With(With({"decrypt"}, cipher), {"--plain", "base64", "--text", "YlaAQm3vfU7sE4Gdx5zo+g=="})).out,
              "AP8Q\n");
    EXPECT_THAT(RunCliWith(With(With({"encrypt"}, cipher), {"--plain", "raw", "--charset", "gbk", "--text", "a"})).err,
                HasSubstr("give no --charset"));
}

// GBK plaintext as Java's new String(bytes, "GBK") reads it and
// getBytes("GBK") writes it: control codes and the user-defined codes (AAA1
// is U+E000) are text, and a lead byte without its trail is not. The
// ciphertexts are openssl's:
//   printf 'a\x01b\xaa\xa1\xd6\xd0\x1f' | openssl enc -aes-128-cbc -K $KEY -iv $KEY -a
//   printf 'a\x81' | openssl enc -aes-128-cbc -K $KEY -iv $KEY -a
TEST(StandardCryptoCli, ReadsAndWritesGbkPlaintextAsJavaDoes) {
    const std::string key = "000102030405060708090a0b0c0d0e0f";
    const std::vector<std::string> cipher = {"--cipher", "aes-128-cbc", "--key-hex", key, "--iv-hex", key,
                                             "--charset", "gbk"};
    const std::string text = "a\x01" "b\uE000中\x1f";
    EXPECT_EQ(RunCliWith(With(With({"encrypt"}, cipher), {"--text", text})).out, "6yIk3+1ixJWTG4Xj3x+yFw==\n");
    const CliRun back = RunCliWith(With(With({"decrypt"}, cipher), {"--text", "6yIk3+1ixJWTG4Xj3x+yFw=="}));
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.out, text + "\n");
    const CliRun cut = RunCliWith(With(With({"decrypt"}, cipher), {"--text", "M0cSV0utyAy+lVbpcwn46Q=="}));
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.out, "");
    EXPECT_THAT(cut.err, HasSubstr("not GBK text"));
}

// GCM as Java writes it with GCMParameterSpec(96, iv) and text AAD. The
// expected bytes are Node's: createCipheriv("aes-128-gcm", key, iv,
// {authTagLength: 12}), setAAD(Buffer.from("头部")), then the tag appended.
TEST(StandardCryptoCli, TakesShorterGcmTagsAndTextAad) {
    const std::vector<std::string> gcm = {"--cipher", "aes-128-gcm", "--key-hex", "000102030405060708090a0b0c0d0e0f",
                                          "--iv-hex", "000102030405060708090a0b"};
    const std::vector<std::string> java = With(gcm, {"--aad", "头部", "--tag-length", "96"});
    EXPECT_EQ(RunCliWith(With(With({"encrypt"}, java), {"--output", "hex", "--text", "你好"})).out,
              "77d1072bc3a627147f39d47fe21e2233e9f5\n");
    EXPECT_EQ(RunCliWith(With(With({"decrypt"}, java), {"--input", "hex", "--text", "77d1072bc3a627147f39d47fe21e2233e9f5"}))
                  .out,
              "你好\n");
    EXPECT_EQ(RunCliWith(With(With({"encrypt"}, gcm), {"--tag-length", "32", "--output", "hex", "--text", "abc"})).out,
              "f20ec479e959bb\n");
    // The wrong tag length, or a changed AAD, is a tag error.
    EXPECT_THAT(RunCliWith(With(With({"decrypt"}, gcm), {"--input", "hex", "--text", "77d1072bc3a627147f39d47fe21e2233e9f5"}))
                    .err,
                HasSubstr("the authentication tag does not match"));
    EXPECT_EQ(RunCliWith(With(With({"encrypt"}, gcm), {"--tag-length", "100", "--text", "a"})).err,
              "marvessa-cli: --tag-length must be a multiple of 8 from 32 to 128\nTry 'marvessa-cli encrypt --help'.\n");
}

// An empty out stands for a usage error rather than for an empty result, so a command that rightly
// prints nothing cannot be written as a row here.
TEST(StandardCryptoCli, PrintsEachCommandsResult) {
    struct Row {
        std::vector<std::string> args;
        std::string input;
        std::string out;
    };
    // The greeting is 5 characters: 15 bytes in UTF-8 and 10 in GBK. Both fill up to one 16-byte
    // block, with 1 and 6 bytes of padding, which makes 24 Base64 characters or 32 hex digits. HEX
    // asks for upper-case digits and hex for lower-case. The GCM row encrypts an empty text, so
    // its 32 digits are the 16-byte tag alone.
    const Row rows[] = {
        {With({"encrypt"}, With(kJavaCbc, {"--text", "你好，世界"})), "", "0f+KkdmjDjwmYpoDvA5prA==\n"},
        {With({"encrypt", "-n"}, With(kJavaCbc, {"--output", "HEX", "--charset", "gbk", "--text", "你好，世界"})), "",
         "47622AB2AD00894E1344022CB57F540F"},
        {With({"decrypt"}, With(kJavaCbc, {"--text", "0f+KkdmjDjwmYpoDvA5prA=="})), "", "你好，世界\n"},
        {With({"decrypt"}, With(kJavaCbc, {"--input", "hex", "--charset", "gbk"})), "47622ab2ad00894e1344022cb57f540f\n",
         "你好，世界\n"},
        // 15 bytes of text end in the one padding byte 01, which X9.23 and
        // ISO 10126 accept too; a wrong key leaves a block only zero and none take.
        {With({"decrypt", "--list-paddings"}, With(kJavaCbc, {"--text", "0f+KkdmjDjwmYpoDvA5prA=="})), "",
         "pkcs7 zero x923 iso10126 none\n"},
        {{"decrypt", "--cipher", "aes-256-cbc", "--passphrase", "password", "--text",
          "U2FsdGVkX18BAgMEBQYHCPZOQ0/LpJz1tJq6cTQz97k="},
         "", "你好, world\n"},
        {{"encrypt", "--cipher", "sm4-ecb", "--key-hex", "0123456789abcdeffedcba9876543210", "--padding", "none",
          "--input", "hex", "--output", "hex", "--text", "x"},
         "", ""},  // --input is decrypt's: a usage error, checked below
        {{"encrypt", "--cipher", "aes-128-gcm", "--key-hex", "00000000000000000000000000000000", "--iv-hex",
          "000000000000000000000000", "--output", "hex", "-n", "--text", ""},
         "", "58e2fccefa7e3061367f1d57a4e7455a"},
        {{"hash", "--algorithm", "sm3", "--text", "abc"}, "",
         "66c7f0f462eeedd9d1f2d46bdc10e4e24167c4875cf2f7a2297da02b8f4ba8e0\n"},
        {{"hash", "--algorithm", "crc32", "-n"}, "123456789", "cbf43926"},
        {{"hash", "--algorithm", "sha256", "--output", "base64", "--input", "hex", "--text", "d6d0cec4"}, "",
         "lIVwLIXSPXSA5bfSFeddOkywGWJlpZWccYKIJVVT6yM=\n"},
        {{"hmac", "--algorithm", "sha256", "--key", "Jefe", "--text", "what do ya want for nothing?"}, "",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.args));
        const CliRun run = RunCliWith(row.args, row.input);
        if (row.out.empty()) {
            EXPECT_EQ(run.status, 2);
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, row.out);
    }
}

TEST(StandardCryptoCli, FailuresLeaveStandardOutputEmpty) {
    struct Row {
        std::vector<std::string> args;
        std::string input;
        std::string message;
    };
    const Row rows[] = {
        {{"encrypt", "--cipher", "aes-128-cbc", "--key", "12345", "--iv", "abcdefghijklmnop", "--text", "x"}, "",
         "marvessa-cli: key is 5 bytes; aes-128 needs 16\n"},
        {{"encrypt", "--cipher", "aes-128-cbc", "--key", "1234567890123456", "--text", "x"}, "",
         "marvessa-cli: give the iv (16 bytes for aes-128-cbc)\n"},
        {{"encrypt", "--cipher", "aes-128-gcm", "--key", "1234567890123456", "--iv", "abcdefghijkl",
          "--padding", "pkcs7", "--text", "x"},
         "", "marvessa-cli: aes-128-gcm takes padding none, not pkcs7\n"},
        {With({"decrypt"}, With(kJavaCbc, {"--text", "1f+KkdmjDjwmYpoDvA5prA=="})), "",
         "marvessa-cli: pkcs7 padding: "},
        {With({"decrypt"}, kJavaCbc), std::string(40000, 'Q') + "!",
         "marvessa-cli: the ciphertext is not Base64: '!' at character 40001\n"},
        {{"decrypt", "--cipher", "aes-128-gcm", "--key-hex", "00000000000000000000000000000000", "--iv-hex",
          "000000000000000000000000", "--text", "0388dace60b6a392f328c2b971b2fe78ab6e47d42cec13bdf53a67b21257bdd0"},
         "", "marvessa-cli: the authentication tag does not match"},
        {{"encrypt", "--cipher", "aes-128-ecb", "--key", "1234567890123456", "--padding", "none"}, "abc",
         "marvessa-cli: the plaintext is 3 bytes; padding none needs a multiple of 16\n"},
        {{"hmac", "--algorithm", "crc32", "--key", "k", "--text", "x"}, "",
         "marvessa-cli: hmac needs a hash; crc32 is a checksum\n"},
        {{"hash", "--text", "x"}, "", "marvessa-cli: choose an algorithm: md5 sha1"},
        {{"decrypt", "--list-paddings", "--cipher", "aes-128-ctr", "--key", "1234567890123456", "--iv",
          "abcdefghijklmnop", "--text", "0f+KkdmjDjwmYpoDvA5prA=="},
         "", "marvessa-cli: aes-128-ctr takes no padding"},
        {With({"decrypt", "--list-paddings"}, With(kJavaCbc, {"--text", "0f+KkdmjDjwmYpoDvA5p"})), "",
         "marvessa-cli: the ciphertext is 15 bytes, not a whole number of 16-byte blocks\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.args));
        const CliRun run = RunCliWith(row.args, row.input);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, StartsWith(row.message));
    }
    const CliRun unknown = RunCliWith({"encrypt", "--cipher", "aes-512-cbc"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_THAT(unknown.err, StartsWith("marvessa-cli: unknown cipher 'aes-512-cbc': aes-128-ecb aes-128-cbc"));
    EXPECT_EQ(RunCliWith({"md5", "--cipher", "aes-128-cbc"}).status, 2);  // not md5's option
}

TEST(StandardCryptoCli, DigestsFilesAndChecksListsLikeSha256sum) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "hash-files";
    std::filesystem::create_directories(dir);
    const std::string a = (dir / "a.txt").string(), b = (dir / "b.txt").string();
    std::ofstream(a) << "abc";
    std::ofstream(b) << "";
    const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    const std::string empty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

    const CliRun run = RunCliWith({"hash", "--algorithm", "sha256", a, b, "-"}, "abc");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, abc + "  " + a + "\n" + empty + "  " + b + "\n" + abc + "  -\n");

    const std::string list = (dir / "SHA256SUMS").string();
    std::ofstream(list) << abc << "  " << a << "\n" << abc << " *" << b << "\n";
    const CliRun check = RunCliWith({"hash", "--algorithm", "sha256", "--check", list});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, a + ": OK\n" + b + ": FAILED\n");
    EXPECT_THAT(check.err, HasSubstr("1 computed checksum did NOT match"));

    std::ofstream(list) << abc << "  " << a << "\n" << abc << "  " << (dir / "missing").string() << "\n";
    const CliRun missing = RunCliWith({"hash", "--algorithm", "sha256", "--check", list});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.out, HasSubstr("missing: FAILED open or read\n"));

    std::ofstream(list) << abc << "  " << a << "\n";
    EXPECT_EQ(RunCliWith({"hash", "--algorithm", "sha256", "--check", list}).status, 0);

    // A line too long for any path is named and skipped, not held; the lines
    // after it are still checked.
    std::ofstream(list) << abc << "  " << std::string(100000, 'x') << "\n" << abc << "  " << a << "\n";
    const CliRun tooLong = RunCliWith({"hash", "--algorithm", "sha256", "--check", list});
    EXPECT_EQ(tooLong.status, 0);
    EXPECT_EQ(tooLong.out, a + ": OK\n");
    EXPECT_THAT(tooLong.err, HasSubstr(list + ": line 1 is longer than 65536 bytes\n"));
    EXPECT_THAT(tooLong.err, HasSubstr("1 line is improperly formatted"));

    // Tagged lines: as sha256sum --tag writes them, and as openssl dgst and
    // b2sum --tag do (their lines for "abc" below, as those tools print them).
    const CliRun tagged = RunCliWith({"hash", "--algorithm", "sha256", "--tag", a});
    EXPECT_EQ(tagged.out, "SHA256 (" + a + ") = " + abc + "\n");
    const struct {
        std::string algorithm, line;
    } tools[] = {
        {"sha256", "SHA256 (" + a + ") = " + abc},
        {"sha256", "SHA2-256(" + a + ")= " + abc},
        {"md5", "MD5(" + a + ")= 900150983cd24fb0d6963f7d28e17f72"},
        {"sm3", "SM3(" + a + ")= 66c7f0f462eeedd9d1f2d46bdc10e4e24167c4875cf2f7a2297da02b8f4ba8e0"},
        {"sha512-256", "SHA2-512/256(" + a + ")= 53048e2681941ef99b2e29b76b4c7dabe4c2d0c634fc6d46e0e2f13107e7af23"},
        {"blake2b-512", "BLAKE2b (" + a + ") = ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392a"
                        "ab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923"},
    };
    for (const auto& [algorithm, line] : tools) {
        std::ofstream(list) << line << "\n";
        const CliRun run = RunCliWith({"hash", "--algorithm", algorithm, "--check", list});
        EXPECT_EQ(run.status, 0) << line << ": " << run.err;
        EXPECT_EQ(run.out, a + ": OK\n") << line;
    }
    // Another algorithm's tag is not this one's line.
    std::ofstream(list) << "MD5 (" << a << ") = " << abc.substr(0, 32) << "\n";
    EXPECT_THAT(RunCliWith({"hash", "--algorithm", "sha256", "--check", list}).err,
                HasSubstr("no properly formatted checksum lines found"));

    const CliRun hmac = RunCliWith({"hmac", "--algorithm", "sha256", "--key", "Jefe", a});
    EXPECT_EQ(hmac.out, "7cf4ec4f741f51cb0d887013c46251d6f4175643c4f422906a1aaec688cc13e8  " + a + "\n");
}

}  // namespace
}  // namespace marvessa::cli
