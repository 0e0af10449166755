/*
 * Runs the conversion to UTF-8 on real files in a fresh temporary directory and checks both the
 * reported result and what is left on disk. A test writes known bytes, converts them, then reads
 * the file back and often counts the directory's entries, so a stray temporary file or an
 * unexpected backup shows up. kGbk and kUtf8 are the same sentence in two encodings, the usual
 * input and expected output. Refused, failed and dry runs must leave the input's bytes alone. The
 * last two tests convert in a forked child, so that a size limit or a kill does not hit the test
 * process.
 */
#include "repair/FileConversion.h"

#include "common/Gbk.h"
#include "common/Utf8.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace marvessa {
namespace {

namespace fs = std::filesystem;
using Outcome = FileConversionResult::Outcome;

// Sixteen two-byte characters and a newline make 33 bytes, so kGbk.size() is the offset of
// whatever a test appends, and repeated copies join at a character boundary.
const std::string kGbk = "\xBD\xF1\xCC\xEC\xCC\xEC\xC6\xF8\xBA\xDC\xBA\xC3\xA3\xAC\xCE\xD2\xC3\xC7"
                         "\xC8\xA5\xB9\xAB\xD4\xB0\xC9\xA2\xB2\xBD\xB0\xC9\xA1\xA3\n";
// Three bytes a character: 16 * 3 + 1 = 49 bytes for the 33 of kGbk.
const std::string kUtf8 = "今天天气很好，我们去公园散步吧。\n";

class FileConversionTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/marvessa-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Truncates an existing file, so a loop can reuse one name. The unnamed stream closes at the
    // end of its statement, before chmod, which sets the exact mode whatever the umask took away.
    std::string write(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        ::chmod(path.c_str(), mode);
        return path;
    }
    // A file that cannot be opened reads as an empty string, so a lost file fails the comparison
    // with its expected bytes.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every file in the directory, to find stray temporary files.
    size_t fileCount() const {
        // The iterator skips . and .. and does not descend: a lone input counts 1, an input with
        // its backup 2.
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    fs::path dir_;
};

TEST_F(FileConversionTest, ConvertsKeepingPermissionsAndABackup) {
    const std::string path = write("a.txt", kGbk, 0640);
    const FileConversionResult result = ConvertFileToUtf8(path, {.backupSuffix = ".orig"});
    EXPECT_EQ(result.outcome, Outcome::Converted);
    EXPECT_EQ(result.encoding, TextEncoding::Gbk);
    EXPECT_EQ(read(path), kUtf8);
    EXPECT_EQ(read(path + ".orig"), kGbk);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(fileCount(), 2u);
}

TEST_F(FileConversionTest, LeavesUtf8AsItIsModificationTimeIncluded) {
    const std::string path = write("u.txt", kUtf8);
    // Access and modification time, both set far in the past, so that any rewrite would give a
    // visibly newer time.
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), past, 0), 0);
    struct stat before {};
    ::stat(path.c_str(), &before);
    EXPECT_EQ(ConvertFileToUtf8(path).outcome, Outcome::AlreadyUtf8);
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(after.st_mtim.tv_sec, 1000000000);
    // A new file renamed over the old one would have another inode, even with the same bytes and a
    // restored time.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(read(path), kUtf8);
}

TEST_F(FileConversionTest, RefusesLossyAndBinaryFilesLeavingThemAndNoTemporary) {
    struct Case {
        std::string bytes;
        std::optional<TextEncoding> from;
        uint64_t offset;
    };
    // Offsets count bytes from 0 and name the first byte of the trouble: the lead byte 0xD6 at 33,
    // not the space after it, and in the PNG header 0x1A at 6, before the first NUL at 8. That
    // string needs its length of 20, since a plain literal would end at the NUL. The fourth row
    // shows that a NUL is refused even when the encoding is given.
    const Case cases[] = {
        {kGbk + "\xD6", std::nullopt, kGbk.size()},       // a cut character at the end
        {kGbk + "\xD6\x20", TextEncoding::Gbk, kGbk.size()},
        {std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0", 20), std::nullopt, 6},
        {kGbk + std::string(1, '\0') + kGbk, TextEncoding::Gbk, kGbk.size()},
        {"caf\xE9\n", TextEncoding::Utf8, 3},
    };
    for (const Case& c : cases) {
        const std::string path = write("bad.txt", c.bytes);
        const FileConversionResult result =
            ConvertFileToUtf8(path, {.from = c.from, .backupSuffix = ".orig"});
        EXPECT_EQ(result.outcome, Outcome::Refused) << testing::PrintToString(c.bytes);
        EXPECT_EQ(result.offset, c.offset) << testing::PrintToString(c.bytes);
        EXPECT_NE(result.message.find(std::to_string(c.offset)), std::string::npos) << result.message;
        EXPECT_EQ(read(path), c.bytes);
        // A backup suffix was given, so a count of 1 also shows that a refusal makes no backup.
        EXPECT_EQ(fileCount(), 1u);
    }
}

// Written Cantonese in Big5-HKSCS (Python's big5hkscs) becomes its real
// characters, 嘅 as U+5605, not code page 950's private use (U+ECD1).
TEST_F(FileConversionTest, ReadsHongKongCharacters) {
    const std::string hkscs =
        "\xCA\x5C\xB8\xDC\xA4\xB5\xA4\xE9\xAD\xF8\xB1\x6F\xB6\xA2\xA1\x41\xA7\xDA"
        "\x92\x5D\x9D\xEF\xAE\xC9\xB6\xA1\xA1\x43\n";
    const std::string path = write("hk.txt", hkscs);
    const FileConversionResult result = ConvertFileToUtf8(path);
    EXPECT_EQ(result.outcome, Outcome::Converted) << result.message;
    EXPECT_EQ(result.encoding, TextEncoding::Big5Hkscs);
    EXPECT_EQ(read(path), "佢話今日唔得閒，我哋嘅時間。\n");
    // Read as Big5 it would be private use: refused, naming the code.
    const std::string asBig5 = write("hk2.txt", hkscs);
    const FileConversionResult refused = ConvertFileToUtf8(asBig5, {.from = TextEncoding::Big5});
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_EQ(refused.refusal, FileConversionResult::Refusal::PrivateUse);
    // Nine two-byte characters come before 哋, so its code 92 5D starts at byte 18.
    EXPECT_EQ(refused.offset, 18u);
    EXPECT_EQ(refused.privateUse, U'\uE5A2');  // 哋
    EXPECT_EQ(read(asBig5), hkscs);
}

// GBK's user-defined code AFB0 reads as U+E1E5 (Python's gb18030).
TEST_F(FileConversionTest, PrivateUseOnlyWhenAllowed) {
    const std::string bytes = kGbk + "\xAF\xB0\n";
    const std::string path = write("pua.txt", bytes);
    const FileConversionResult refused = ConvertFileToUtf8(path);
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_EQ(refused.refusal, FileConversionResult::Refusal::PrivateUse);
    EXPECT_EQ(refused.offset, kGbk.size());
    EXPECT_NE(refused.message.find("U+E1E5"), std::string::npos) << refused.message;
    EXPECT_EQ(read(path), bytes);
    EXPECT_EQ(fileCount(), 1u);
    // This second run relies on the refusal above having left the GBK bytes in place.
    EXPECT_EQ(ConvertFileToUtf8(path, {.allowPrivateUse = true}).outcome, Outcome::Converted);
    EXPECT_EQ(read(path), kUtf8 + "\uE1E5\n");
}

// GBK with UTF-8 appended (Python's codecs): refused where the UTF-8 starts,
// unless the encoding is given.
TEST_F(FileConversionTest, RefusesMixedEncodingsUnlessTold) {
    const std::string mixed = kGbk + "今天天气很好\n";
    const std::string path = write("mixed.txt", mixed);
    const FileConversionResult refused = ConvertFileToUtf8(path);
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_EQ(refused.refusal, FileConversionResult::Refusal::MixedEncodings);
    EXPECT_EQ(refused.offset, kGbk.size());
    EXPECT_EQ(refused.changedTo, TextEncoding::Utf8);
    EXPECT_NE(refused.message.find(std::to_string(kGbk.size())), std::string::npos)
        << refused.message;
    // A dry run makes the same check, so it does not promise a conversion that the real run would
    // refuse.
    EXPECT_EQ(ConvertFileToUtf8(path, {.dryRun = true}).outcome, Outcome::Refused);
    EXPECT_EQ(read(path), mixed);
    EXPECT_EQ(fileCount(), 1u);
    // Detection alone still names the encoding.
    EXPECT_EQ(DetectFileEncoding(path).outcome, Outcome::WouldConvert);
    // Told to, it reads all of it as GBK, as Python's gbk codec does.
    const FileConversionResult told = ConvertFileToUtf8(path, {.from = TextEncoding::Gbk});
    EXPECT_EQ(told.outcome, Outcome::Converted) << told.message;
    // The six appended characters are 18 UTF-8 bytes, which pair up into nine GBK characters and
    // leave the newline whole.
    EXPECT_EQ(read(path), kUtf8 + "浠婂ぉ澶╂皵寰堝ソ\n");
}

// The UTF-8 far past the detector's sample, in a file of megabytes.
TEST_F(FileConversionTest, RefusesMixedEncodingsPastTheSample) {
    // Whole copies of 33 bytes until 3 MiB is reached: 95326 copies, 3145758 bytes, which is the
    // offset expected below.
    std::string big;
    while (big.size() < (3 << 20)) big += kGbk;
    const std::string mixed = big + "今天天气很好\n" + kGbk;
    const std::string path = write("mixed.txt", mixed);
    const FileConversionResult refused = ConvertFileToUtf8(path, {.backupSuffix = ".orig"});
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_EQ(refused.refusal, FileConversionResult::Refusal::MixedEncodings);
    EXPECT_EQ(refused.offset, big.size());
    // A refusal still reports the encoding found for the file and how sure the detection was.
    EXPECT_EQ(refused.encoding, TextEncoding::Gbk);
    EXPECT_GT(refused.confidence, 0.9);
    EXPECT_EQ(read(path), mixed);
    EXPECT_EQ(fileCount(), 1u);
}

TEST_F(FileConversionTest, DryRunAndMissingFilesChangeNothing) {
    const std::string path = write("a.txt", kGbk);
    EXPECT_EQ(ConvertFileToUtf8(path, {.dryRun = true}).outcome, Outcome::WouldConvert);
    EXPECT_EQ(read(path), kGbk);
    const FileConversionResult missing = ConvertFileToUtf8((dir_ / "none.txt").string());
    EXPECT_EQ(missing.outcome, Outcome::Failed);
    EXPECT_NE(missing.message.find("none.txt"), std::string::npos);
    // A directory is a failure, not a refusal: there is no text in it to judge.
    EXPECT_EQ(ConvertFileToUtf8(dir_.string()).outcome, Outcome::Failed);
    EXPECT_EQ(fileCount(), 1u);
}

TEST_F(FileConversionTest, ASymbolicLinkKeepsPointingAtTheConvertedFile) {
    const std::string path = write("a.txt", kGbk);
    const std::string link = (dir_ / "link.txt").string();
    // The target is relative to the link's own directory. Replacing the link itself would leave a
    // regular file there and a.txt still in GBK, so both are checked.
    ASSERT_EQ(::symlink("a.txt", link.c_str()), 0);
    EXPECT_EQ(ConvertFileToUtf8(link).outcome, Outcome::Converted);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(path), kUtf8);
}

// A disk that fills up half-way (a file size limit, which fails writes the
// same way): the original stays and the temporary file goes.
TEST_F(FileConversionTest, AFullDiskLeavesTheOriginal) {
    // Written before the fork, because the child's limit of 1 MiB would stop this 4 MiB file too.
    std::string big;
    while (big.size() < (4 << 20)) big += kGbk;
    const std::string path = write("big.txt", big);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Expectations that fail in the child would not reach the parent, so the outcome travels as
    // the exit status. _exit skips the test framework's cleanup, which would otherwise run in both
    // processes.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the
        // child, so the converter gets to clean up.
        const rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const FileConversionResult result = ConvertFileToUtf8(path);
        ::_exit(result.outcome == Outcome::Failed ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read(path), big);
    EXPECT_EQ(fileCount(), 1u);
}

// Killed at any moment of a large conversion, the file is the original or
// the whole result, never a mix.
TEST_F(FileConversionTest, AKillLeavesTheOriginalOrTheWholeResult) {
    std::string original, converted;
    while (original.size() < (24 << 20)) original += kGbk;
    const size_t copies = original.size() / kGbk.size();
    converted.reserve(copies * kUtf8.size());
    for (size_t i = 0; i < copies; ++i) converted += kUtf8;
    int originals = 0, results = 0;
    // The delays spread the kill from before the work has properly begun to long after it should
    // have ended.
    for (int delayMs : {0, 20, 60, 120, 200, 400, 5000}) {
        // Restores the GBK input, since the round before may have finished its conversion.
        const std::string path = write("big.txt", original);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ConvertFileToUtf8(path);
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(delayMs) * 1000);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been reaped by now, so nothing is still writing. Until waitpid a finished
        // child keeps its process ID, so a late kill cannot hit another process.
        const std::string now = read(path);
        EXPECT_TRUE(now == original || now == converted) << "killed after " << delayMs << " ms";
        originals += now == original;
        results += now == converted;
        // Only a kill may leave the temporary file behind.
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename() != "big.txt") fs::remove(entry.path());
    }
    // Both endings must occur at least once, or the rounds would have tested only one side of the
    // replacement.
    EXPECT_GT(originals, 0);
    EXPECT_GT(results, 0);
}

}  // namespace
}  // namespace marvessa
