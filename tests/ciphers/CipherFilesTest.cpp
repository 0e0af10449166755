// Files encrypted and decrypted a piece at a time: openssl enc reads what we
// write and writes what we read, and a failure leaves no output file.
#include "ciphers/CipherFiles.h"
#include "common/Errors.h"
#include "tests/support/RandomBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace marvessa {
namespace {

namespace fs = std::filesystem;

// 32 bytes of key and 16 of iv, kept as hex because the openssl command line takes them in that
// form.
constexpr const char* kKeyHex = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
constexpr const char* kIvHex = "0f0e0d0c0b0a09080706050403020100";

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void Write(const fs::path& path, std::string_view content) {
    // The temporary stream closes with this statement, so the content is on disk before CipherFile
    // or openssl opens the file.
    std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string FromHex(std::string_view hex) {
    std::string bytes;
    // A last digit without a partner is dropped.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

// The mode must be a name FindCipher knows, as the result is used without a check. The cipher is
// set first because the iv length and the padding depend on it.
CipherParameters Aes256(const char* mode) {
    CipherParameters parameters;
    parameters.cipher = FindCipher(mode);
    parameters.key = FromHex(kKeyHex);
    // GCM gets a 12-byte iv, the first 24 digits' worth; the other modes used here take a whole
    // 16-byte block.
    parameters.iv = parameters.cipher->mode == CipherMode::Gcm ? FromHex(kIvHex).substr(0, 12) : FromHex(kIvHex);
    parameters.padding = parameters.cipher->takesPadding() ? Padding::Pkcs7 : Padding::None;
    return parameters;
}

class CipherFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files,
        // and a directory left by an earlier run is cleared first.
        directory_ = fs::path(::testing::TempDir()) / ("cipher_files_" + std::to_string(::getpid()));
        fs::remove_all(directory_);
        fs::create_directories(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }
    fs::path file(const char* name) const { return directory_ / name; }
    // Counts everything in the directory, so a leftover temporary file shows up whatever its name.
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(directory_), {})); }

    fs::path directory_;
};

TEST_F(CipherFiles, OpensslReadsOursAndWeReadTheirs) {
    std::mt19937 rng(7);
    // Past one piece, and not a whole number of blocks.
    Write(file("plain"), testing::RandomBytes(rng, (size_t{3} << 20) + 5));
    const CipherParameters parameters = Aes256("aes-256-cbc");
    CipherFile(parameters, CipherDirection::Encrypt, file("plain"), file("ours"), FileReplacement::Existing::Refuse);
    // Given -K and -iv, openssl writes no salt header, and it pads as PKCS#7 by default, so both
    // outputs can be compared byte for byte.
    const std::string openssl = std::string("openssl enc -aes-256-cbc -K ") + kKeyHex + " -iv " + kIvHex;
    ASSERT_EQ(std::system((openssl + " -in " + file("plain").string() + " -out " + file("theirs").string()).c_str()), 0);
    EXPECT_EQ(Read(file("ours")), Read(file("theirs")));
    ASSERT_EQ(std::system((openssl + " -d -in " + file("ours").string() + " -out " + file("back").string()).c_str()), 0);
    EXPECT_EQ(Read(file("back")), Read(file("plain")));
    CipherFile(parameters, CipherDirection::Decrypt, file("theirs"), file("mine"), FileReplacement::Existing::Refuse);
    EXPECT_EQ(Read(file("mine")), Read(file("plain")));
}

TEST_F(CipherFiles, FailuresLeaveNoOutput) {
    Write(file("plain"), std::string(100000, 'x'));
    const CipherParameters gcm = Aes256("aes-256-gcm");
    CipherFile(gcm, CipherDirection::Encrypt, file("plain"), file("sealed"), FileReplacement::Existing::Refuse);
    std::string sealed = Read(file("sealed"));
    // One flipped bit in the middle. GCM reveals it only through the tag, which can be checked
    // only after all the data has been read, when most of the output has already been decrypted.
    sealed[50000] ^= 1;
    Write(file("changed"), sealed);
    EXPECT_THROW(CipherFile(gcm, CipherDirection::Decrypt, file("changed"), file("out"), FileReplacement::Existing::Refuse),
                 OperationError);
    EXPECT_FALSE(fs::exists(file("out")));
    // Stopped part-way: nothing either.
    EXPECT_THROW(CipherFile(gcm, CipherDirection::Encrypt, file("plain"), file("out"), FileReplacement::Existing::Refuse,
                            [](uint64_t done, uint64_t) {
                                // Throwing only once some bytes are done stops the work in the
                                // middle, not before it begins; the exception has to reach the
                                // caller unchanged.
                                if (done > 0) throw std::runtime_error("stop");
                            }),
                 std::runtime_error);
    EXPECT_FALSE(fs::exists(file("out")));
    EXPECT_EQ(entries(), 3u);  // plain, sealed, changed: no temporary left
}

TEST_F(CipherFiles, ReplacesAFileOnlyWhenTold) {
    Write(file("plain"), "abc");
    Write(file("out"), "keep me");
    const CipherParameters ctr = Aes256("aes-256-ctr");
    // A try block instead of EXPECT_THROW, because the error code matters as well as the type.
    try {
        CipherFile(ctr, CipherDirection::Encrypt, file("plain"), file("out"), FileReplacement::Existing::Refuse);
        FAIL() << "an existing file was replaced";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::file_exists);
    }
    EXPECT_EQ(Read(file("out")), "keep me");
    CipherFile(ctr, CipherDirection::Encrypt, file("plain"), file("out"), FileReplacement::Existing::Replace);
    // CTR is a stream mode without padding: three bytes in, three out.
    EXPECT_EQ(Read(file("out")).size(), 3u);
    EXPECT_EQ(entries(), 2u);
    // Through a link, the file it names is replaced and the link stays.
    fs::create_symlink("out", file("link"));
    // Input and output are the same file here, one named directly and one through the link, so the
    // old content must be read before it is replaced. The link's target is relative and resolves
    // in the link's own directory.
    CipherFile(ctr, CipherDirection::Encrypt, file("out"), file("link"), FileReplacement::Existing::Replace);
    EXPECT_TRUE(fs::is_symlink(file("link")));
    EXPECT_EQ(Read(file("out")).size(), 3u);
    // These are plain, out and the link.
    EXPECT_EQ(entries(), 3u);
}

}  // namespace
}  // namespace marvessa
