/*
 * Runs ConvertFileToUtf8 and DetectFileEncoding on real files and checks both the returned result
 * and what is left on disk. SetUp gives each test its own directory, whose path the helpers read
 * from dir_, so a test can count or list the directory to catch stray temporaries and unwanted
 * backups. Most tests write known GBK bytes, convert them, then compare content, mode, inode or
 * links with the state before. Refusals and failures must leave the bytes as they were. The tests
 * that limit or kill a conversion do so in a forked child, so the test process itself is
 * unaffected.
 */
#include "files/FileConversion.h"

#include "encodings/Gbk.h"
#include "common/Utf8.h"
#include "tests/support/WithinSeconds.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace marvessa {
namespace {

namespace fs = std::filesystem;
using Outcome = FileConversionResult::Outcome;
using Failure = FileConversionResult::Failure;
using marvessa::support::WithinSeconds;

// Sixteen two-byte characters and a newline make 33 bytes, so kGbk.size() is the offset of
// whatever a test appends. Because the text ends on a whole character and a newline, repeated
// copies remain valid GBK.
const std::string kGbk = "\xBD\xF1\xCC\xEC\xCC\xEC\xC6\xF8\xBA\xDC\xBA\xC3\xA3\xAC\xCE\xD2\xC3\xC7"
                         "\xC8\xA5\xB9\xAB\xD4\xB0\xC9\xA2\xB2\xBD\xB0\xC9\xA1\xA3\n";
// The same sentence as kGbk. Each character takes three bytes here, so it is 16 * 3 + 1 = 49 bytes
// and a converted file is about half as large again as its source.
const std::string kUtf8 = "今天天气很好，我们去公园散步吧。\n";

// Owns the temporary directory and the helpers that work in it. The helpers that take a file name
// resolve it against dir_, while read() takes a full path.
class FileConversionTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp() writes the chosen name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/marvessa-files-XXXXXX";
        // A fatal failure in SetUp keeps the test body from running. dir_ is assigned only after
        // success, so TearDown would then be given an empty path and not some real directory.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Creates the file, or truncates and refills it if it exists. An existing file keeps its
    // inode, so writing through one hard link changes what the other names show.
    std::string write(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
        const std::string path = (dir_ / name).string();
        // The stream is a temporary, destroyed at the end of this statement, so the bytes are
        // flushed and the file is closed before the mode is set. The separate chmod() makes the
        // mode exact whatever the umask, and also applies it to a file that was already there.
        std::ofstream(path, std::ios::binary) << bytes;
        ::chmod(path.c_str(), mode);
        return path;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // The empty braces make the end-of-stream iterator. A file that cannot be opened reads as
        // an empty string, so comparing it with non-empty content fails the test.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every file in the directory, to find stray temporary files.
    size_t fileCount() const {
        // Directory iteration skips "." and ".." but includes other names that start with a dot,
        // so hidden temporaries are counted too. It does not descend into subdirectories.
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    std::set<std::string> names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
        return names;
    }
    static FileConversionOptions withBackup(std::string suffix, bool numbered = false) {
        FileConversionOptions options;
        options.backupSuffix = std::move(suffix);
        options.numberedBackups = numbered;
        return options;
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
    // The mask 07777 keeps setuid, setgid and the sticky bit along with the permissions and drops
    // the file type bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(fileCount(), 2u);
}

// Two traces would give away a needless rewrite: a new modification time if the file were written
// again, and a new inode if an identical copy were renamed over it. The time is set far back
// first, so that a fresh one cannot match it by chance.
TEST_F(FileConversionTest, LeavesUtf8AsItIsModificationTimeIncluded) {
    const std::string path = write("u.txt", kUtf8);
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), past, 0), 0);
    struct stat before {};
    ::stat(path.c_str(), &before);
    EXPECT_EQ(ConvertFileToUtf8(path).outcome, Outcome::AlreadyUtf8);
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(after.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(read(path), kUtf8);
}

// Each case names the offset of the first byte that stops the conversion. In the PNG header that
// is 6, the 0x1A after the signature byte, "PNG", CR and LF. In "caf\xE9\n" read as UTF-8 it is 3,
// where a lead byte is followed by a newline.
TEST_F(FileConversionTest, RefusesLossyAndBinaryFilesLeavingThemAndNoTemporary) {
    struct Case {
        std::string bytes;
        std::optional<TextEncoding> from;
        uint64_t offset;
    };
    const Case cases[] = {
        {kGbk + "\xD6", std::nullopt, kGbk.size()},       // a cut character at the end
        {kGbk + "\xD6\x20", TextEncoding::Gbk, kGbk.size()},
        {std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0", 20), std::nullopt, 6},
        {kGbk + std::string(1, '\0') + kGbk, TextEncoding::Gbk, kGbk.size()},
        {"caf\xE9\n", TextEncoding::Utf8, 3},
    };
    for (const Case& c : cases) {
        const std::string path = write("bad.txt", c.bytes);
        // A backup is asked for so that the file count of 1 below also shows that a refused run
        // leaves no backup behind.
        const FileConversionResult result =
            ConvertFileToUtf8(path, {.from = c.from, .backupSuffix = ".orig"});
        EXPECT_EQ(result.outcome, Outcome::Refused) << testing::PrintToString(c.bytes);
        EXPECT_EQ(result.offset, c.offset) << testing::PrintToString(c.bytes);
        EXPECT_NE(result.message.find(std::to_string(c.offset)), std::string::npos) << result.message;
        EXPECT_EQ(read(path), c.bytes);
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
    // Nine two-byte characters come before 0x92 0x5D, which puts it at 18. The offset and code are
    // those of the first private-use character, so 嘅, which comes right after it, is not the one
    // reported.
    EXPECT_EQ(refused.offset, 18u);
    EXPECT_EQ(refused.privateUse, U'\uE5A2');  // 哋
    EXPECT_EQ(read(asBig5), hkscs);
}

// GBK's user-defined code AFB0 reads as U+E1E5 (Python's gb18030).
TEST_F(FileConversionTest, PrivateUseOnlyWhenAllowed) {
    // The user-defined code follows a whole line of ordinary text, so its offset is kGbk.size(),
    // 33.
    const std::string bytes = kGbk + "\xAF\xB0\n";
    const std::string path = write("pua.txt", bytes);
    const FileConversionResult refused = ConvertFileToUtf8(path);
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_EQ(refused.refusal, FileConversionResult::Refusal::PrivateUse);
    EXPECT_EQ(refused.offset, kGbk.size());
    EXPECT_NE(refused.message.find("U+E1E5"), std::string::npos) << refused.message;
    EXPECT_EQ(read(path), bytes);
    EXPECT_EQ(fileCount(), 1u);
    // The same file is converted again with only the option changed, which works because the
    // refusal above left its bytes alone.
    EXPECT_EQ(ConvertFileToUtf8(path, {.allowPrivateUse = true}).outcome, Outcome::Converted);
    EXPECT_EQ(read(path), kUtf8 + "\uE1E5\n");
}

// GBK with UTF-8 appended (Python's codecs): refused where the UTF-8 starts,
// unless the encoding is given.
TEST_F(FileConversionTest, RefusesMixedEncodingsUnlessTold) {
    // The source literal is UTF-8, so these are 18 bytes of UTF-8 and a newline after 33 bytes of
    // GBK.
    const std::string mixed = kGbk + "今天天气很好\n";
    const std::string path = write("mixed.txt", mixed);
    const FileConversionResult refused = ConvertFileToUtf8(path);
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_EQ(refused.refusal, FileConversionResult::Refusal::MixedEncodings);
    EXPECT_EQ(refused.offset, kGbk.size());
    EXPECT_EQ(refused.changedTo, TextEncoding::Utf8);
    EXPECT_NE(refused.message.find(std::to_string(kGbk.size())), std::string::npos)
        << refused.message;
    // A dry run must give the same refusal as a real one, not promise a conversion that would then
    // fail.
    EXPECT_EQ(ConvertFileToUtf8(path, {.dryRun = true}).outcome, Outcome::Refused);
    EXPECT_EQ(read(path), mixed);
    EXPECT_EQ(fileCount(), 1u);
    // Detection alone still names the encoding.
    EXPECT_EQ(DetectFileEncoding(path).outcome, Outcome::WouldConvert);
    // Told to, it reads all of it as GBK, as Python's gbk codec does.
    const FileConversionResult told = ConvertFileToUtf8(path, {.from = TextEncoding::Gbk});
    EXPECT_EQ(told.outcome, Outcome::Converted) << told.message;
    // The 18 UTF-8 bytes pair up into nine valid GBK characters, and the newline stays a newline.
    // Nothing is ill-formed, so a given encoding turns this text into wrong characters without an
    // error, which is why the mix is refused when no encoding is given.
    EXPECT_EQ(read(path), kUtf8 + "浠婂ぉ澶╂皵寰堝ソ\n");
}

// The UTF-8 far past the detector's sample, in a file of megabytes.
TEST_F(FileConversionTest, RefusesMixedEncodingsPastTheSample) {
    // Grows past 3 MiB in whole copies of the sentence, so big.size() falls on a character
    // boundary and is exactly where the UTF-8 starts.
    std::string big;
    while (big.size() < (3 << 20)) big += kGbk;
    const std::string mixed = big + "今天天气很好\n" + kGbk;
    const std::string path = write("mixed.txt", mixed);
    const FileConversionResult refused = ConvertFileToUtf8(path, {.backupSuffix = ".orig"});
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_EQ(refused.refusal, FileConversionResult::Refusal::MixedEncodings);
    EXPECT_EQ(refused.offset, big.size());
    // The refusal still carries the detected encoding and its confidence, although the change was
    // found far behind the text they were judged from.
    EXPECT_EQ(refused.encoding, TextEncoding::Gbk);
    EXPECT_GT(refused.confidence, 0.9);
    EXPECT_EQ(read(path), mixed);
    EXPECT_EQ(fileCount(), 1u);
}

// Covers the outcomes that must not touch the directory: a dry run, a missing path, whose name
// must appear in the message, and a directory given in place of a file.
TEST_F(FileConversionTest, DryRunAndMissingFilesChangeNothing) {
    const std::string path = write("a.txt", kGbk);
    EXPECT_EQ(ConvertFileToUtf8(path, {.dryRun = true}).outcome, Outcome::WouldConvert);
    EXPECT_EQ(read(path), kGbk);
    const FileConversionResult missing = ConvertFileToUtf8((dir_ / "none.txt").string());
    EXPECT_EQ(missing.outcome, Outcome::Failed);
    EXPECT_NE(missing.message.find("none.txt"), std::string::npos);
    EXPECT_EQ(ConvertFileToUtf8(dir_.string()).outcome, Outcome::Failed);
    EXPECT_EQ(fileCount(), 1u);
}

// Plain backups stop at an existing file, and numbered ones step past it. The dry run has to
// report the clash as well, so both settings go through the same checks.
TEST_F(FileConversionTest, ABackupNeverReplacesAFile) {
    const std::string path = write("a.txt", kGbk);
    write("a.txt.orig", "an older backup");
    for (const bool dryRun : {true, false}) {
        FileConversionOptions options = withBackup(".orig");
        options.dryRun = dryRun;
        const FileConversionResult result = ConvertFileToUtf8(path, options);
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_EQ(result.failure, Failure::BackupExists);
        EXPECT_EQ(result.backupPath, path + ".orig");
        EXPECT_NE(result.message.find(path + ".orig already exists"), std::string::npos) << result.message;
    }
    EXPECT_EQ(read(path), kGbk);
    EXPECT_EQ(read(path + ".orig"), "an older backup");
    EXPECT_EQ(fileCount(), 2u);

    // Numbered, as cp --backup=numbered: one past the highest number there.
    for (const std::string expected : {".orig.1", ".orig.2"}) {
        // The previous round left UTF-8 here, which would need no conversion and so no backup. GBK
        // is put back to make each round convert.
        write("a.txt", kGbk);
        const FileConversionResult result = ConvertFileToUtf8(path, withBackup(".orig", true));
        EXPECT_EQ(result.outcome, Outcome::Converted) << result.message;
        EXPECT_EQ(result.backupPath, path + expected);
        EXPECT_EQ(read(path + expected), kGbk);
    }
    // The next number is one past the highest, not the first gap: with 1, 2 and 9 there it is 10,
    // and 3 to 8 stay unused. A suffix that is not a number does not count.
    write("a.txt.orig.9", "ninth");
    write("a.txt.orig.x", "not a number");
    write("a.txt", kGbk);
    EXPECT_EQ(ConvertFileToUtf8(path, withBackup(".orig", true)).backupPath, path + ".orig.10");
    EXPECT_EQ(read(path + ".orig.9"), "ninth");
    EXPECT_EQ(read(path + ".orig"), "an older backup");
    EXPECT_EQ(read(path), kUtf8);
    EXPECT_EQ(names(), (std::set<std::string>{"a.txt", "a.txt.orig", "a.txt.orig.1", "a.txt.orig.2",
                                              "a.txt.orig.9", "a.txt.orig.10", "a.txt.orig.x"}));
}

// A named pipe with no writer would hold an open() for ever.
TEST_F(FileConversionTest, NamedPipesAndDevicesAreRefusedByNameWithoutWaiting) {
    const std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir_.string()}) {
        // The calls run under a time limit because a failure here may be a hang: opening the pipe
        // could block, and /dev/zero has no end to read to. The callback returns 0 for success and
        // 1 for a wrong answer, and a negative status is reported as a call that was held.
        const int status = WithinSeconds(10, [&path, &fifo] {
            const FileConversionResult detected = DetectFileEncoding(path);
            const FileConversionResult converted = ConvertFileToUtf8(path);
            const std::string type = path == fifo ? "a named pipe" : path.starts_with("/dev") ? "a character device" : "a directory";
            const bool named = converted.message == path + ": not a regular file (" + type + ")" &&
                               detected.message == converted.message;
            return detected.failure == Failure::NotRegularFile && converted.failure == Failure::NotRegularFile &&
                           named
                       ? 0
                       : 1;
        });
        EXPECT_EQ(status, 0) << path << (status < 0 ? " held the call" : " was not refused by name");
    }
}

// Changing the owner clears setuid and setgid, so the mode comes after it;
// the extended attributes and the ACL come along.
TEST_F(FileConversionTest, KeepsSetuidSetgidExtendedAttributesAndTheAcl) {
    const std::string path = write("tool.txt", kGbk);
    // struct posix_acl_xattr_header and entries (little-endian): version 2;
    // user::rwx, user:65534:r--, group::r-x, mask::r-x, other::r-x.
    const std::string acl("\x02\0\0\0"
                          "\x01\0\x07\0\xff\xff\xff\xff"
                          "\x02\0\x04\0\xfe\xff\0\0"
                          "\x04\0\x05\0\xff\xff\xff\xff"
                          "\x10\0\x05\0\xff\xff\xff\xff"
                          "\x20\0\x05\0\xff\xff\xff\xff",
                          44);
    if (::setxattr(path.c_str(), "user.origin", "team", 4, 0) != 0 ||
        ::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "this file system keeps no extended attributes or ACLs: " << std::strerror(errno);
    // Set after the ACL, as chmod() on a file with an ACL rewrites its owner, mask and other
    // entries. Here 755 gives rwx, r-x and r-x, the values those entries already have, so the ACL
    // can still be compared byte for byte below.
    ASSERT_EQ(::chmod(path.c_str(), 06755), 0);
    ASSERT_EQ(ConvertFileToUtf8(path).outcome, Outcome::Converted);
    EXPECT_EQ(read(path), kUtf8);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 06755u);
    // getxattr() adds no terminator. The zeroed buffer supplies one after the four bytes, which
    // EXPECT_STREQ needs.
    char value[64] = {};
    EXPECT_EQ(::getxattr(path.c_str(), "user.origin", value, sizeof value), 4);
    EXPECT_STREQ(value, "team");
    // Larger than the 44 bytes expected, so an ACL that came back with extra entries would be read
    // and fail the comparison rather than the call.
    std::string kept(128, '\0');
    const ssize_t size = ::getxattr(path.c_str(), "system.posix_acl_access", kept.data(), kept.size());
    ASSERT_GT(size, 0) << std::strerror(errno);
    kept.resize(static_cast<size_t>(size));
    EXPECT_EQ(kept, acl);
    EXPECT_EQ(fileCount(), 1u);
}

// Renaming over one name of a hard-linked file would leave its other names
// with the old content.
TEST_F(FileConversionTest, AHardLinkedFileIsRefusedUnlessRewrittenInPlace) {
    const std::string path = write("a.txt", kGbk, 0640);
    const std::string other = (dir_ / "other.txt").string();
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    FileConversionOptions keep;
    keep.keepHardLinks = true;
    // Neither option is enough alone: a backup without keepHardLinks is refused, and so is
    // keepHardLinks without a backup. Rewriting in place has no second copy to fall back on, so it
    // needs both.
    for (const FileConversionOptions& options : {withBackup(".orig"), keep}) {
        const FileConversionResult result = ConvertFileToUtf8(path, options);
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_EQ(result.failure, Failure::SeveralLinks);
        EXPECT_NE(result.message.find("2 hard links"), std::string::npos) << result.message;
    }
    EXPECT_EQ(read(other), kGbk);
    EXPECT_EQ(fileCount(), 2u);

    keep.backupSuffix = ".orig";
    struct stat before {};
    ::stat(path.c_str(), &before);
    const FileConversionResult result = ConvertFileToUtf8(path, keep);
    ASSERT_EQ(result.outcome, Outcome::Converted) << result.message;
    EXPECT_EQ(read(path), kUtf8);
    EXPECT_EQ(read(other), kUtf8);
    struct stat after {}, backup {};
    ::stat(path.c_str(), &after);
    ::stat((path + ".orig").c_str(), &backup);
    // The same inode with two links shows that the content was rewritten in place. The backup has
    // to be a separate file with one link, since another link to this inode would show the new
    // content too.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(read(path + ".orig"), kGbk);
    EXPECT_EQ(backup.st_nlink, 1u);
    EXPECT_EQ(backup.st_mode & 07777, 0640u);
    EXPECT_EQ(names(), (std::set<std::string>{"a.txt", "a.txt.orig", "other.txt"}));
    // Its backup, too, is never replaced.
    write("a.txt", kGbk);
    // The write just above went through the shared inode, so both names hold GBK again and the
    // backup from the first run is now in the way.
    EXPECT_EQ(ConvertFileToUtf8(path, keep).failure, Failure::BackupExists);
    EXPECT_EQ(read(other), kGbk);
}

// What a killed run left: only this user's own, of this file, older than
// this run and not locked by a run still in work, is removed.
TEST_F(FileConversionTest, RemovesTheStaleTemporariesOfAnInterruptedRun) {
    const std::string path = write("a.txt", kGbk);
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    const timespec future[2] = {{4000000000, 0}, {4000000000, 0}};
    // Makes a leftover file with a chosen age. The times are set after writing, because writing
    // would reset the modification time.
    const auto stray = [&](const std::string& name, const timespec* times) {
        const std::string file = write(name, "half a conversion");
        ::utimensat(AT_FDCWD, file.c_str(), times, 0);
        return file;
    };
    // The first two names fit and are old, so they should go. Each of the other four fails in one
    // respect: a time in the future, another file's name, seven characters where the others have
    // six, or a lock.
    const std::string stale = stray(".a.txt.marvessa-Ab12Cd", past);
    const std::string staleLink = stray(".a.txt.marvessa-Zz9xY0.old", past);
    stray(".a.txt.marvessa-Fresh1", future);
    stray(".b.txt.marvessa-Ab12Cd", past);
    stray(".a.txt.marvessa-toolong", past);
    const std::string locked = stray(".a.txt.marvessa-InWork", past);
    // flock() locks belong to the open file description, so this one also conflicts with a
    // descriptor that the converter opens in this same process. It has to stay open until the
    // names have been checked, as closing it drops the lock.
    const int lock = ::open(locked.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const std::set<std::string> others = {"a.txt", ".a.txt.marvessa-Fresh1", ".b.txt.marvessa-Ab12Cd",
                                          ".a.txt.marvessa-toolong", ".a.txt.marvessa-InWork"};

    EXPECT_TRUE(ConvertFileToUtf8(path, {std::nullopt, "", true}).removedTemporaries.empty());
    // The five names in others and the two stale ones: this first call must remove nothing.
    EXPECT_EQ(names().size(), others.size() + 2);
    const FileConversionResult result = ConvertFileToUtf8(path);
    EXPECT_EQ(result.outcome, Outcome::Converted) << result.message;
    EXPECT_EQ(std::set<std::string>(result.removedTemporaries.begin(), result.removedTemporaries.end()),
              (std::set<std::string>{stale, staleLink}));
    EXPECT_EQ(names(), others);
    ::close(lock);
}

// Renaming a new file over the link's own name would replace the link and leave a.txt in GBK. The
// link has to be followed first, so that the target is what gets replaced.
TEST_F(FileConversionTest, ASymbolicLinkKeepsPointingAtTheConvertedFile) {
    const std::string path = write("a.txt", kGbk);
    const std::string link = (dir_ / "link.txt").string();
    // The target is relative, so it is resolved from the link's directory and not from the working
    // directory of the test.
    ASSERT_EQ(::symlink("a.txt", link.c_str()), 0);
    EXPECT_EQ(ConvertFileToUtf8(link).outcome, Outcome::Converted);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(path), kUtf8);
}

// A disk that fills up half-way (a file size limit, which fails writes the
// same way): the original stays and the temporary file goes.
TEST_F(FileConversionTest, AFullDiskLeavesTheOriginal) {
    std::string big;
    while (big.size() < (4 << 20)) big += kGbk;
    const std::string path = write("big.txt", big);
    // The limit is set in a child because it holds for a whole process, and a lowered hard limit
    // cannot normally be raised again.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The input is over 4 MiB and its UTF-8 is larger still, so the 1 MiB limit is hit
        // part-way through the output. With SIGXFSZ ignored, the write fails with an error that
        // the converter can report, where the signal would by default end the process.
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
    // The expected result is built from the same number of copies, so the comparison covers the
    // whole file and a truncated result cannot pass.
    const size_t copies = original.size() / kGbk.size();
    converted.reserve(copies * kUtf8.size());
    for (size_t i = 0; i < copies; ++i) converted += kUtf8;
    int originals = 0, results = 0;
    // The delays run from killing at once to waiting long enough for the conversion to finish. The
    // checks at the end need at least one run of each kind, so the file size and the longest delay
    // have to be kept in proportion.
    for (int delayMs : {0, 20, 60, 120, 200, 400, 5000}) {
        const std::string path = write("big.txt", original);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child leaves through _exit() right after this, so it does not return into the
            // test framework and run TearDown on the directory that the parent is still using.
            ConvertFileToUtf8(path);
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(delayMs) * 1000);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Read only after waitpid() has returned. kill() merely sends the signal, and until the
        // child is gone it could still change the file.
        const std::string now = read(path);
        EXPECT_TRUE(now == original || now == converted) << "killed after " << delayMs << " ms";
        originals += now == original;
        results += now == converted;
        // The new content was an unnamed file: nothing is left beside it.
        EXPECT_EQ(names(), std::set<std::string>{"big.txt"}) << "killed after " << delayMs << " ms";
        // Clears any leftovers so that one failed round does not make the following rounds fail as
        // well.
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename() != "big.txt") fs::remove(entry.path());
    }
    EXPECT_GT(originals, 0);
    EXPECT_GT(results, 0);
}

}  // namespace
}  // namespace marvessa
