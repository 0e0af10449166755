/*
 * Exercises detect and to-utf8 on real files and on standard input. The fixture gives a test its
 * own temporary directory and deletes it afterwards; write and read move raw bytes, so a test can
 * put down GBK or Big5 text, run a command and compare the file and its backup byte for byte.
 * Status 0 means that all went well, 1 that some input was refused, and 2 that the arguments were
 * wrong. A refused file has to keep its old contents.
 */
#include "tests/cli/CliRun.h"
#include "tests/support/WithinSeconds.h"

#include "encodings/TextEncoding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace marvessa::cli {
namespace {

namespace fs = std::filesystem;

// kGbk and kUtf8 are the same sentence in two encodings, line feed included, so converting one
// must give exactly the other. kGbk has 33 bytes: 16 characters of two bytes and the line feed.
// Its size serves below as the offset, counted from 0, of whatever follows it.
const std::string kGbk = "\xBD\xF1\xCC\xEC\xCC\xEC\xC6\xF8\xBA\xDC\xBA\xC3\xA3\xAC\xCE\xD2\xC3\xC7"
                         "\xC8\xA5\xB9\xAB\xD4\xB0\xC9\xA2\xB2\xBD\xB0\xC9\xA1\xA3\n";
const std::string kUtf8 = "今天天气很好，我们去公园散步吧。\n";
// This sample has no line feed at its end, so the one expected after its conversion from standard
// input is added by the command.
const std::string kBig5 = "\xB3\x6F\xAD\xD3\xC0\xC9\xAE\xD7\xAA\xBA\xBD\x73\xBD\x58\xAC\x4F\xA4\xB0\xBB\xF2\xA1\x48";

std::string ToLowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

class FileCommandsTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the pattern must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/marvessa-cli-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a command reads it. An existing file is overwritten.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string read(const std::string& path) {
        // Reading a file that does not exist gives an empty string, not an error.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

TEST_F(FileCommandsTest, DetectPrintsOneLinePerFileOrJustTheEncoding) {
    const std::string gbk = write("gbk.txt", kGbk), big5 = write("big5.txt", kBig5);
    const CliRun many = RunCliWith({"detect", gbk, big5});
    EXPECT_EQ(many.status, 0);
    EXPECT_TRUE(many.out.starts_with(gbk + ": GBK (")) << many.out;
    EXPECT_NE(many.out.find("\n" + big5 + ": Big5 ("), std::string::npos) << many.out;
    EXPECT_EQ(RunCliWith({"detect", gbk}).out, "GBK\n");
    EXPECT_EQ(RunCliWith({"detect"}, kBig5).out, "Big5\n");
    EXPECT_EQ(RunCliWith({"detect"}, "").out, "ASCII\n");
    // The missing file comes first, to show that the files after it are still examined. With two
    // arguments the line keeps its path, even though only one file could be read.
    const CliRun missing = RunCliWith({"detect", (dir_ / "none").string(), gbk});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none"), std::string::npos);
    EXPECT_NE(missing.out.find(": GBK ("), std::string::npos);
}

TEST_F(FileCommandsTest, ConvertsTheGoodFilesAndRefusesTheRest) {
    const std::string good = write("good.txt", kGbk), utf8 = write("utf8.txt", kUtf8);
    // D6 opens a two-byte GBK character, but 20 cannot be its second byte, so the fault is
    // reported at byte 33, right after the first sentence. The bad file is named first, and the
    // good one must still be converted. The third is UTF-8 already and gets neither a change nor a
    // backup.
    const std::string bad = write("bad.txt", kGbk + "\xD6\x20" + kGbk);
    const CliRun run = RunCliWith({"to-utf8", "--backup", ".bak", bad, good, utf8});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(read(good), kUtf8);
    EXPECT_EQ(read(good + ".bak"), kGbk);
    EXPECT_EQ(read(utf8), kUtf8);
    EXPECT_FALSE(fs::exists(utf8 + ".bak"));
    EXPECT_EQ(read(bad), kGbk + "\xD6\x20" + kGbk);
    EXPECT_FALSE(fs::exists(bad + ".bak"));
    EXPECT_NE(run.err.find(bad + ": byte " + std::to_string(kGbk.size()) + " is not GBK text"),
              std::string::npos)
        << run.err;
    // The four entries are the three files and good.txt.bak, so no temporary file may be left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 4);
}

TEST_F(FileCommandsTest, DryRunAndFromChangeWhatIsDone) {
    const std::string file = write("a.txt", kBig5);
    const CliRun dry = RunCliWith({"to-utf8", "--dry-run", file});
    EXPECT_EQ(dry.status, 0);
    EXPECT_NE(dry.out.find("would convert Big5"), std::string::npos) << dry.out;
    EXPECT_EQ(read(file), kBig5);
    const std::string gbk = write("b.txt", kGbk);
    EXPECT_EQ(RunCliWith({"to-utf8", "--from", "utf8", gbk}).status, 1);
    EXPECT_EQ(read(gbk), kGbk);
    // GB18030 contains GBK, so these bytes read the same under either name.
    EXPECT_EQ(RunCliWith({"to-utf8", "--from", "GB18030", gbk}).status, 0);
    EXPECT_EQ(read(gbk), kUtf8);
}

TEST_F(FileCommandsTest, StandardInputStreamsToStandardOutput) {
    EXPECT_EQ(RunCliWith({"to-utf8", "-n"}, kGbk).out, kUtf8);
    EXPECT_EQ(RunCliWith({"to-utf8", "--from", "big5"}, kBig5).out, "這個檔案的編碼是什麼？\n");
    const CliRun bad = RunCliWith({"to-utf8", "--from", "gbk"}, kGbk + "\xFF");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("byte " + std::to_string(kGbk.size())), std::string::npos);
    // The literal is split after \x7F because the E of ELF is a hex digit and would join the
    // escape. The length 10 keeps the three zero bytes at its end.
    const std::string binary = std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10) + kGbk;
    const CliRun refused = RunCliWith({"to-utf8"}, binary);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("looks binary"), std::string::npos) << refused.err;
    EXPECT_EQ(RunCliWith({"detect"}, binary).out, "binary\n");
}

// After "--" every argument is a file, even one whose name starts with '-'.
TEST_F(FileCommandsTest, DoubleDashEndsTheOptions) {
    const std::string file = write("-dash.txt", kGbk);
    const fs::path before = fs::current_path();
    // The argument must itself begin with a dash, which an absolute path would not, so the test
    // moves into the directory. The working directory belongs to the whole process and is restored
    // before the checks.
    fs::current_path(dir_);
    const CliRun run = RunCliWith({"to-utf8", "--", "-dash.txt"});
    fs::current_path(before);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read(file), kUtf8);
}

TEST_F(FileCommandsTest, ABackupNeverReplacesAFile) {
    const std::string file = write("a.txt", kGbk);
    write("a.txt.orig", "older");
    const CliRun refused = RunCliWith({"to-utf8", "--backup", ".orig", file});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "marvessa-cli: " + file + ": the backup " + file +
                               ".orig already exists (a backup never replaces a file); left as it is\n");
    EXPECT_EQ(read(file), kGbk);
    EXPECT_EQ(read(file + ".orig"), "older");
    // Numbered: the suffix is --backup's, else .orig.
    const CliRun numbered = RunCliWith({"to-utf8", "--backup-numbered", file});
    EXPECT_EQ(numbered.status, 0) << numbered.err;
    EXPECT_EQ(read(file + ".orig.1"), kGbk);
    // The run before has converted the file, so it is set back to GBK; a file that is already
    // UTF-8 would get no backup.
    write("a.txt", kGbk);
    EXPECT_EQ(RunCliWith({"to-utf8", "--backup-numbered", "--backup", ".bak", file}).status, 0);
    EXPECT_EQ(read(file + ".bak.1"), kGbk);
    EXPECT_EQ(read(file), kUtf8);
    EXPECT_EQ(read(file + ".orig"), "older");
}

TEST_F(FileCommandsTest, NamedPipesAreRefusedByNameWithoutWaiting) {
    const std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string gbk = write("gbk.txt", kGbk);
    const std::string refusal = "marvessa-cli: " + fifo + ": not a regular file (a named pipe)";
    // Opening a named pipe to read normally waits for a writer, hence the time limit; a negative
    // status means that it ran out. The checks are folded into 0 or 1, the one result that comes
    // back. detect has to run first, because to-utf8 then turns gbk.txt into UTF-8.
    const int status = support::WithinSeconds(10, [&] {
        const CliRun detect = RunCliWith({"detect", fifo, gbk});
        const CliRun convert = RunCliWith({"to-utf8", fifo, gbk});
        return detect.status == 1 && detect.err == refusal + "\n" && detect.out.starts_with(gbk + ": GBK") &&
                       convert.status == 1 && convert.err == refusal + "; left as it is\n"
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0) << (status < 0 ? "held by the named pipe" : "not refused by name");
    EXPECT_EQ(read(gbk), kUtf8);  // the child's conversion
}

TEST_F(FileCommandsTest, AHardLinkedFileNeedsKeepHardLinks) {
    const std::string file = write("a.txt", kGbk);
    const std::string other = (dir_ / "b.txt").string();
    ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
    const CliRun refused = RunCliWith({"to-utf8", file});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(file + ": has 2 hard links"), std::string::npos) << refused.err;
    // --keep-hard-links alone is refused as well and leaves the contents alone; the run below
    // succeeds once --backup is added. Both names must then show the new text, so the link has
    // survived.
    EXPECT_EQ(RunCliWith({"to-utf8", "--keep-hard-links", file}).status, 1);
    EXPECT_EQ(read(other), kGbk);
    const CliRun kept = RunCliWith({"to-utf8", "--keep-hard-links", "--backup", ".orig", file});
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.out, file + ": GBK -> UTF-8\n");
    EXPECT_EQ(read(other), kUtf8);
    EXPECT_EQ(read(file + ".orig"), kGbk);
}

TEST_F(FileCommandsTest, StaleTemporariesAreRemovedAndNamed) {
    const std::string file = write("a.txt", kGbk);
    const std::string stale = write(".a.txt.marvessa-Q1w2E3", "half");
    // Access and modification time are both set far back, so the leftover does not look like the
    // file of a conversion still running.
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, stale.c_str(), past, 0), 0);
    const CliRun run = RunCliWith({"to-utf8", file});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "marvessa-cli: " + file + ": removed " + stale + ", left by an interrupted conversion\n");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_EQ(read(file), kUtf8);
}

// Every name detect prints, in any case, and Python's and iconv's names of
// Big5-HKSCS, are encodings --from takes.
TEST_F(FileCommandsTest, FromTakesEveryNameDetectPrints) {
    for (const TextEncoding encoding : kAllTextEncodings) {
        std::string name(TextEncodingName(encoding));
        for (const std::string& given : {name, ToLowerAscii(name)}) {
            // Only status 2, a name that is not known, fails the test. The two bytes of "ok" need
            // not be valid text in the encoding, so status 1 is let through.
            const CliRun run = RunCliWith({"to-utf8", "--from", given}, "ok");
            EXPECT_NE(run.status, 2) << given << ": " << run.err;
        }
    }
    // Python's big5hkscs: 我哋去咗邊度？
    const std::string hkscs = "\xA7\xDA\x92\x5D\xA5\x68\x9D\xF7\xC3\xE4\xAB\xD7\xA1\x48";
    for (const char* name : {"big5-hkscs", "BIG5-HKSCS", "big5hkscs"})
        EXPECT_EQ(RunCliWith({"to-utf8", "-n", "--from", name}, hkscs).out, "我哋去咗邊度？")
            << name;
    EXPECT_EQ(RunCliWith({"detect"}, hkscs).out, "Big5-HKSCS\n");
}

// Read as plain Big5, the Hong Kong characters are code page 950's
// private use: refused by name and place, and written only when asked for.
TEST_F(FileCommandsTest, PrivateUseOnlyWhenAllowed) {
    // The first character, A7 DA, takes bytes 0 and 1, so 92 5D stands at byte 2 and is the U+E5A2
    // of the message. 9D F7 further on gives U+ECD9 in the converted file.
    const std::string hkscs = "\xA7\xDA\x92\x5D\xA5\x68\x9D\xF7\xC3\xE4\xAB\xD7\xA1\x48";
    const std::string file = write("hk.txt", hkscs);
    const CliRun refused = RunCliWith({"to-utf8", "--from", "big5", file});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(
        refused.err.find(
            file + ": byte 2 is a user-defined code of Big5, the private-use character U+E5A2"),
        std::string::npos)
        << refused.err;
    EXPECT_EQ(read(file), hkscs);
    EXPECT_EQ(RunCliWith({"to-utf8", "--from", "big5", "--allow-private-use", file}).status, 0);
    EXPECT_EQ(read(file), "我\uE5A2去\uECD9邊度？");
    EXPECT_EQ(RunCliWith({"detect", "--allow-private-use"}).status, 2);
}

// GBK with UTF-8 appended, far past the detector's sample: refused on
// standard input too, with nothing written; converted when told how to read.
TEST_F(FileCommandsTest, MixedEncodingsOnStandardInput) {
    // Only whole sentences are added, 31,776 of 33 bytes, so the GBK part ends between two
    // characters at 1,048,608 bytes, and that is the offset the message must give.
    std::string gbk;
    while (gbk.size() < (1 << 20)) gbk += kGbk;
    const std::string mixed = gbk + "今天天气很好\n";
    const CliRun refused = RunCliWith({"to-utf8"}, mixed);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("the bytes from " + std::to_string(gbk.size()) +
                               " on read as UTF-8, those before as GBK"),
              std::string::npos)
        << refused.err;
    // Python's gbk reads the UTF-8 as 浠婂ぉ澶╂皵寰堝ソ.
    const CliRun told = RunCliWith({"to-utf8", "-n", "--from", "gbk"}, mixed);
    // The 18 UTF-8 bytes of the last six characters happen to form nine valid two-byte GBK
    // characters, so with --from gbk there is nothing to refuse.
    EXPECT_EQ(told.status, 0) << told.err;
    EXPECT_TRUE(told.out.ends_with(kUtf8 + "浠婂ぉ澶╂皵寰堝ソ\n"));
}

TEST_F(FileCommandsTest, UsageErrors) {
    // These are faults in the arguments, hence 2 and not 1. A backup suffix may not contain a
    // slash, and --dry-run, --backup-numbered and --keep-hard-links are refused for detect.
    EXPECT_EQ(RunCliWith({"to-utf8", "--from", "klingon"}).status, 2);
    EXPECT_EQ(RunCliWith({"to-utf8", "--backup"}).status, 2);
    EXPECT_EQ(RunCliWith({"detect", "--dry-run"}).status, 2);
    EXPECT_EQ(RunCliWith({"to-utf8", "--backup", "a/b"}).status, 2);
    EXPECT_EQ(RunCliWith({"detect", "--backup-numbered"}).status, 2);
    EXPECT_EQ(RunCliWith({"detect", "--keep-hard-links"}).status, 2);
    EXPECT_EQ(RunCliWith({"to-utf8", "--keep-hard-links=yes"}).status, 2);
}

}  // namespace
}  // namespace marvessa::cli
