#include "cli/FileCommands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace marvessa::cli {
namespace {

namespace fs = std::filesystem;

const std::string kGbk = "\xBD\xF1\xCC\xEC\xCC\xEC\xC6\xF8\xBA\xDC\xBA\xC3\xA3\xAC\xCE\xD2\xC3\xC7"
                         "\xC8\xA5\xB9\xAB\xD4\xB0\xC9\xA2\xB2\xBD\xB0\xC9\xA1\xA3\n";
const std::string kUtf8 = "今天天气很好，我们去公园散步吧。\n";
const std::string kBig5 = "\xB3\x6F\xAD\xD3\xC0\xC9\xAE\xD7\xAA\xBA\xBD\x73\xBD\x58\xAC\x4F\xA4\xB0\xBB\xF2\xA1\x48";

struct FileRun {
    int status;
    std::string out;
    std::string err;
};

FileRun RunFile(const std::vector<std::string>& args, const std::string& input = {}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const std::optional<int> status = RunFileCommand(args, in, out, err);
    return {status.value_or(-1), out.str(), err.str()};
}

class FileCommandsTest : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/marvessa-cli-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

TEST_F(FileCommandsTest, DetectPrintsOneLinePerFileOrJustTheEncoding) {
    const std::string gbk = write("gbk.txt", kGbk), big5 = write("big5.txt", kBig5);
    const FileRun many = RunFile({"detect", gbk, big5});
    EXPECT_EQ(many.status, 0);
    EXPECT_TRUE(many.out.starts_with(gbk + ": GBK (")) << many.out;
    EXPECT_NE(many.out.find("\n" + big5 + ": Big5 ("), std::string::npos) << many.out;
    EXPECT_EQ(RunFile({"detect", gbk}).out, "GBK\n");
    EXPECT_EQ(RunFile({"detect"}, kBig5).out, "Big5\n");
    EXPECT_EQ(RunFile({"detect"}, "").out, "ASCII\n");
    const FileRun missing = RunFile({"detect", (dir_ / "none").string(), gbk});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none"), std::string::npos);
    EXPECT_NE(missing.out.find(": GBK ("), std::string::npos);
}

TEST_F(FileCommandsTest, ConvertsTheGoodFilesAndRefusesTheRest) {
    const std::string good = write("good.txt", kGbk), utf8 = write("utf8.txt", kUtf8);
    const std::string bad = write("bad.txt", kGbk + "\xD6\x20" + kGbk);
    const FileRun run = RunFile({"to-utf8", "--backup", ".bak", bad, good, utf8});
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
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 4);
}

TEST_F(FileCommandsTest, DryRunAndFromChangeWhatIsDone) {
    const std::string file = write("a.txt", kBig5);
    const FileRun dry = RunFile({"to-utf8", "--dry-run", file});
    EXPECT_EQ(dry.status, 0);
    EXPECT_NE(dry.out.find("would convert Big5"), std::string::npos) << dry.out;
    EXPECT_EQ(read(file), kBig5);
    const std::string gbk = write("b.txt", kGbk);
    EXPECT_EQ(RunFile({"to-utf8", "--from", "utf8", gbk}).status, 1);
    EXPECT_EQ(read(gbk), kGbk);
    EXPECT_EQ(RunFile({"to-utf8", "--from", "GB18030", gbk}).status, 0);
    EXPECT_EQ(read(gbk), kUtf8);
}

TEST_F(FileCommandsTest, StandardInputStreamsToStandardOutput) {
    EXPECT_EQ(RunFile({"to-utf8"}, kGbk).out, kUtf8);
    EXPECT_EQ(RunFile({"to-utf8", "--from", "big5"}, kBig5).out, "這個檔案的編碼是什麼？");
    const FileRun bad = RunFile({"to-utf8", "--from", "gbk"}, kGbk + "\xFF");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("byte " + std::to_string(kGbk.size())), std::string::npos);
}

TEST_F(FileCommandsTest, UsageErrors) {
    EXPECT_EQ(RunFile({"to-utf8", "--from", "klingon"}).status, 2);
    EXPECT_EQ(RunFile({"to-utf8", "--backup"}).status, 2);
    EXPECT_EQ(RunFile({"detect", "--dry-run"}).status, 2);
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(RunFileCommand({"md5"}, in, out, err), std::nullopt);
}

}  // namespace
}  // namespace marvessa::cli
