// Conversion by phrase against the `opencc` program's own output: the
// committed sample of Debian's Chinese corpora and what `opencc -c NAME.json`
// wrote for it (tools/data/make_opencc_sample.py), and the program itself when
// it is installed.
#include "chinese/PhraseConfiguration.h"
#include "chinese/PhraseConversion.h"
#include "chinese/UserDictionary.h"
#include "common/Errors.h"
#include "common/Utf8.h"
#include "tests/support/WithinSeconds.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marvessa {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string SamplePath(std::string_view name) {
    return std::string(MARVESSA_TEST_DATA_DIR) + "/opencc/" + std::string(name) + ".txt";
}

// The `opencc` program's output for a file, or nullopt without the program.
std::optional<std::string> OpenCcOutput(std::string_view configuration, const std::string& path) {
    if (std::system("command -v opencc >/dev/null 2>&1") != 0) return std::nullopt;
    const std::string command =
        "opencc -c " + std::string(configuration) + ".json < '" + path + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

// Feeds the UTF-8 text in pieces cut at the given points (inside characters
// too) and answers the UTF-8 output.
std::string ConvertInPieces(PhraseConversionTransform& transform, std::string_view text,
                            std::mt19937& random, size_t meanPiece) {
    std::u16string out;
    std::uniform_int_distribution<size_t> piece(0, 2 * meanPiece);
    while (!text.empty()) {
        const size_t size = std::min(text.size(), piece(random));
        transform.feedUtf8(text.substr(0, size), out);
        text.remove_prefix(size);
    }
    transform.finish(out);
    return EncodeUtf8(out);
}

std::string Convert(std::string_view configuration, std::string_view text,
                    std::shared_ptr<const UserDictionary> user = nullptr) {
    return EncodeUtf8(ConvertPhrases(DecodeUtf8(text, Utf8Policy::Strict), configuration, user));
}

class EveryConfiguration : public testing::TestWithParam<std::string_view> {};

TEST_P(EveryConfiguration, MatchesOpenCcOnTheCorpusSample) {
    const std::string sample = ReadFile(SamplePath("sample"));
    const std::string expected = ReadFile(SamplePath(GetParam()));
    ASSERT_GT(sample.size(), 4000u);
    EXPECT_EQ(Convert(GetParam(), sample), expected);
    // The committed output is still what the installed program writes.
    if (const auto live = OpenCcOutput(GetParam(), SamplePath("sample"))) {
        EXPECT_EQ(*live, expected) << "regenerate with tools/data/make_opencc_sample.py";
    }
}

TEST_P(EveryConfiguration, AnySplitAndThreadCountGiveTheSameOutput) {
    const std::string sample = ReadFile(SamplePath("sample"));
    const std::string expected = ReadFile(SamplePath(GetParam()));
    const PhraseConfiguration& configuration = PhraseConfiguration::Get(GetParam());
    std::mt19937 random(7);
    for (const unsigned threads : {1u, 2u, 3u}) {
        // Pieces from a few bytes to whole blocks; several threads only start
        // on large pieces, so the sample is fed four times over in one go too.
        PhraseConversionTransform transform(configuration, nullptr, {.threads = threads});
        EXPECT_EQ(ConvertInPieces(transform, sample, random, 5 + threads * 300), expected);
    }
    std::string fourfold, expectedFourfold;
    for (int k = 0; k < 4; ++k) {
        fourfold += sample + "\n";
        expectedFourfold += expected + "\n";
    }
    std::string big, expectedBig;  // over the size at which threads start
    while (big.size() < (200u << 10)) {
        big += fourfold;
        expectedBig += expectedFourfold;
    }
    PhraseConversionTransform parallel(configuration, nullptr, {.threads = 3});
    std::u16string out;
    parallel.feedUtf8(big, out);
    parallel.finish(out);
    EXPECT_EQ(EncodeUtf8(out), expectedBig);
}

// A line far longer than the limit is cut only after characters no phrase
// holds, so it converts as the whole line does: the sample's lines joined
// into one, against the same line converted with no limit.
TEST_P(EveryConfiguration, LongLinesAreCutWhereNoPhraseSpans) {
    std::string line = ReadFile(SamplePath("sample"));
    std::erase(line, '\n');
    std::erase(line, '\r');
    const PhraseConfiguration& configuration = PhraseConfiguration::Get(GetParam());
    PhraseConversionTransform whole(configuration);
    std::u16string expected;
    whole.feedUtf8(line, expected);
    whole.finish(expected);
    std::mt19937 random(11);
    PhraseConversionTransform cut(configuration, nullptr,
                                  {.longLine = 200, .longestHeld = 1 << 20});
    EXPECT_EQ(ConvertInPieces(cut, line, random, 50), EncodeUtf8(expected));
    const std::string path = testing::TempDir() + "/long_line.txt";
    std::ofstream(path, std::ios::binary) << line;
    if (const auto live = OpenCcOutput(GetParam(), path)) {
        EXPECT_EQ(*live, EncodeUtf8(expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Debian, EveryConfiguration, testing::ValuesIn(PhraseConfigurationNames()),
                         [](const auto& info) { return std::string(info.param); });

TEST(PhraseConversion, ResolvesPhrasesAndRegionalWords) {
    EXPECT_EQ(Convert("s2t", "头发 发展 干净 树干"), "頭髮 發展 乾淨 樹幹");
    EXPECT_EQ(Convert("s2twp", "软件 鼠标 内存"), "軟體 滑鼠 記憶體");
    EXPECT_EQ(Convert("t2s", "頭髮\r\n發展\n"), "头发\r\n发展\n");
}

// A NUL passes through and does not end the text (the program stops there).
TEST(PhraseConversion, KeepsNulCharacters) {
    EXPECT_EQ(Convert("s2t", std::string_view("头发\0头发", 7)), std::string_view("頭髮\0頭髮", 7));
}

TEST(PhraseConversion, UnknownConfigurationIsAnError) {
    try {
        PhraseConfiguration::Get("s2x");
        FAIL();
    } catch (const OperationError& error) {
        EXPECT_STREQ(error.what(),
                     "unknown configuration 's2x': one of s2t, t2s, s2tw, tw2s, s2twp, tw2sp, "
                     "s2hk, hk2s, t2tw, tw2t, t2hk, hk2t, t2jp, jp2t");
    }
}

// The user's terms match the source text, the longest first, and are final:
// OpenCC neither converts them nor sees across them.
TEST(UserDictionary, TermsWinOverOpenCcLongestFirst) {
    const auto user = std::make_shared<UserDictionary>(
        UserDictionary::Parse("# team terms\n软件\t軟件\r\n软件包\t套件\n\n鼠\t鼠\n", "team.txt"));
    EXPECT_EQ(Convert("s2twp", "软件包和软件，鼠标", user), "套件和軟件，鼠標");
    // Without it: OpenCC's words.
    EXPECT_EQ(Convert("s2twp", "软件包和软件，鼠标"), "軟體包和軟體，滑鼠");
}

TEST(UserDictionary, MalformedLinesAreErrorsNamingFileAndLine) {
    struct Case {
        std::string_view text;
        const char* message;
    };
    const Case cases[] = {
        {"a\tb\nno tab here\n", "team.txt:2: no tab between the term and its replacement"},
        {"a\tb\tc\n", "team.txt:1: more than one tab (a line is term<TAB>replacement)"},
        {"\n\n\tb\n", "team.txt:3: the term before the tab is empty"},
        {"a\t\n", "team.txt:1: the replacement after the tab is empty"},
        {"a\tb\n# c\nc\td\na\te\n", "team.txt:4: the term 'a' is already on line 1"},
        {"a\t\xff\n", "team.txt:1: not well-formed UTF-8"},
    };
    for (const Case& c : cases) {
        try {
            UserDictionary::Parse(c.text, "team.txt");
            ADD_FAILURE() << c.message;
        } catch (const OperationError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(UserDictionary, MissingFileIsAnErrorNamingIt) {
    try {
        UserDictionary::Load("/nonexistent/team.txt");
        FAIL();
    } catch (const OperationError& error) {
        EXPECT_STREQ(error.what(),
                     "user dictionary /nonexistent/team.txt cannot be read: No such file or "
                     "directory");
    }
}

// A directory is no empty dictionary, and /dev/zero or a named pipe are
// refused before any read, not read until memory or patience runs out.
TEST(UserDictionary, OnlyARegularFileWithinTheLimitIsRead) {
    char pattern[] = "/tmp/marvessa-dictionary-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string fifo = dir + "/fifo", big = dir + "/big.txt", full = dir + "/full.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(::truncate((std::ofstream(big), big).c_str(), kUserDictionaryLimit + 1), 0);
    ASSERT_EQ(::truncate((std::ofstream(full), full).c_str(), kUserDictionaryLimit), 0);
    const std::pair<std::string, std::string> cases[] = {
        {dir, "user dictionary " + dir + " is not a regular file (a directory)"},
        {fifo, "user dictionary " + fifo + " is not a regular file (a named pipe)"},
        {"/dev/zero", "user dictionary /dev/zero is not a regular file (a character device)"},
        {big, "user dictionary " + big + " is larger than 4 MiB (4194305 bytes)"},
    };
    for (const auto& c : cases) {
        const std::string& path = c.first;
        const std::string& message = c.second;
        const int status = marvessa::support::WithinSeconds(10, [&path, &message] {
#if !defined(__SANITIZE_ADDRESS__)
            // Reading /dev/zero to the end would otherwise take the machine's memory.
            const rlimit limit{1UL << 30, 1UL << 30};
            ::setrlimit(RLIMIT_AS, &limit);
#endif
            try {
                ReadUserDictionaryFile(path);
                return 1;
            } catch (const OperationError& error) {
                return error.what() == message ? 0 : 2;
            } catch (...) {
                return 3;
            }
        });
        EXPECT_EQ(status, 0) << message << (status == 2 ? ": another message" : "");
    }
    EXPECT_EQ(ReadUserDictionaryFile(full).size(), kUserDictionaryLimit);
    std::filesystem::remove_all(dir);
}

// The window offers every configuration the command line takes, once: a
// configuration added to one table and not the other fails here.
TEST(PhraseDirections, NameEveryConfigurationOnce) {
    std::vector<std::string_view> offered;
    for (const PhraseDirection& direction : PhraseDirections()) offered.push_back(direction.configuration);
    std::vector<std::string_view> names(PhraseConfigurationNames().begin(), PhraseConfigurationNames().end());
    std::sort(offered.begin(), offered.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(offered, names);
}

}  // namespace
}  // namespace marvessa
