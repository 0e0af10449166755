#include "files/EncodingDetector.h"
#include "tests/support/VectorEngines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace marvessa {
namespace {

struct Case {
    const char* what;
    std::string bytes;
    TextEncoding expected;
};

// Short sentences, written by Python's codecs: the shortest texts are where
// detectors go wrong.
const Case kCases[] = {
    {"GBK",
     "\xBD\xF1\xCC\xEC\xCC\xEC\xC6\xF8\xBA\xDC\xBA\xC3\xA3\xAC\xCE\xD2\xC3\xC7\xC8\xA5\xB9\xAB"
     "\xD4\xB0\xC9\xA2\xB2\xBD\xB0\xC9\xA1\xA3",
     TextEncoding::Gbk},
    {"Big5",
     "\xB3\x6F\xAD\xD3\xC0\xC9\xAE\xD7\xAA\xBA\xBD\x73\xBD\x58\xAC\x4F\xA4\xB0\xBB\xF2\xA1\x48",
     TextEncoding::Big5},
    {"GB18030 four-byte characters",
     "\x95\x32\x82\x36\xD5\xE2\xB6\xCE\xCE\xC4\xD7\xD6\xB0\xFC\xBA\xAC\xC0\xA9\xD5\xB9\xBA\xBA\xD7"
     "\xD6"
     "\x95\x32\x82\x37\xA1\xA3",
     TextEncoding::Gb18030},
    {"Shift_JIS",
     "\x82\xB1\x82\xEA\x82\xCD\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6\x8F\xCD\x82\xC5\x82"
     "\xB7\x81\x42",
     TextEncoding::ShiftJis},
    {"EUC-KR",
     "\xC0\xCC\xB0\xCD\xC0\xBA\x20\xC7\xD1\xB1\xB9\xBE\xEE\x20\xB9\xAE\xC0\xE5\xC0\xD4\xB4\xCF"
     "\xB4\xD9\x2E",
     TextEncoding::EucKr},
    {"windows-1252",
     "D\xE9j\xE0 vu, caf\xE9 cr\xE8me \xE0 la fran\xE7"
     "aise.",
     TextEncoding::Windows1252},
    {"UTF-16LE without a mark",
     std::string(
         "\x2D\x4E\x87\x65\x84\x76\xE5\x53\x50\x5B\xA1\x6C\x09\x67\x57\x5B\x82\x82\x7A\x98\x8F"
         "\x5E\x07\x68\xB0\x8B\x02\x30",
         28),
     TextEncoding::Utf16Le},
    {"UTF-16BE without a mark",
     std::string(
         "\x4E\x2D\x65\x87\x76\x84\x53\xE5\x5B\x50\x6C\xA1\x67\x09\x5B\x57\x82\x82\x98\x7A\x5E"
         "\x8F\x68\x07\x8B\xB0\x30\x02",
         28),
     TextEncoding::Utf16Be},
    {"UTF-16LE ASCII without a mark", std::string("h\0e\0l\0l\0o\0\n\0", 12),
     TextEncoding::Utf16Le},
    // Written Cantonese (Python's big5hkscs): 我哋去咗邊度？ and
    // 佢話今日唔得閒，我哋聽日先去啦。
    {"Big5-HKSCS", "\xA7\xDA\x92\x5D\xA5\x68\x9D\xF7\xC3\xE4\xAB\xD7\xA1\x48",
     TextEncoding::Big5Hkscs},
    {"Big5-HKSCS sentence",
     "\xCA\x5C\xB8\xDC\xA4\xB5\xA4\xE9\xAD\xF8\xB1\x6F\xB6\xA2\xA1\x41\xA7\xDA\x92\x5D\xC5\xA5\xA4"
     "\xE9\xA5\xFD\xA5\x68\xB0\xD5\xA1\x43",
     TextEncoding::Big5Hkscs},
    // GBK with a user-defined character (AFB0, U+E1E5 by GB18030's table).
    {"GBK user-defined", "\xBD\xF1\xCC\xEC\xCC\xEC\xAF\xB0\xC6\xF8\xBA\xDC\xBA\xC3",
     TextEncoding::Gb18030},
    {"UTF-8", "\xE4\xBB\x8A\xE5\xA4\xA9\xE5\xA4\xA9\xE6\xB0\x94\xE5\xBE\x88\xE5\xA5\xBD",
     TextEncoding::Utf8},
    {"UTF-8 with a mark", "\xEF\xBB\xBFok", TextEncoding::Utf8Bom},
    {"UTF-16LE with a mark", std::string("\xFF\xFE\x2D\x4E", 4), TextEncoding::Utf16LeBom},
    {"UTF-16BE with a mark", std::string("\xFE\xFF\x4E\x2D", 4), TextEncoding::Utf16BeBom},
    {"ASCII", "plain text\r\n\twith tabs\x1B[0m", TextEncoding::Ascii},
    {"empty", "", TextEncoding::Ascii},
};

TEST(EncodingDetectorTest, NamesTheEncodingOfShortTexts) {
    for (const Case& c : kCases) {
        const Detection detection = DetectEncoding(c.bytes);
        EXPECT_FALSE(detection.binary) << c.what;
        EXPECT_EQ(TextEncodingName(detection.encoding), TextEncodingName(c.expected)) << c.what;
        EXPECT_GT(detection.confidence, 0.5) << c.what;
        EXPECT_LE(detection.confidence, 1.0) << c.what;
        EXPECT_FALSE(detection.changeOffset) << c.what;
    }
}

// Text of one encoding with text of another after it, on the same line or
// the next, either way round (Python's codecs: 混合 and 这是旧文件的内容。 in
// GBK, 中文 and 新加的一行文字。 in UTF-8).
TEST(EncodingDetectorTest, NamesWhereTheReadingChanges) {
    const std::string gbk =
        "\xD5\xE2\xCA\xC7\xBE\xC9\xCE\xC4\xBC\xFE\xB5\xC4\xC4\xDA\xC8\xDD\xA1\xA3";
    const std::string utf8 = "新加的一行文字。";
    struct Case {
        std::string bytes;
        uint64_t offset;
        TextEncoding from, to;
    };
    const Case cases[] = {
        {"\xBB\xEC\xBA\xCF中文\n", 4, TextEncoding::Gb18030, TextEncoding::Utf8},
        {gbk + "\n" + utf8 + "\n", gbk.size() + 1, TextEncoding::Gbk, TextEncoding::Utf8},
        {gbk + utf8, gbk.size(), TextEncoding::Gbk, TextEncoding::Utf8},
        {"ok " + utf8 + "\r\n" + gbk + gbk, 3 + utf8.size() + 2, TextEncoding::Utf8,
         TextEncoding::Gbk},
        {utf8 + "\n" + utf8 + " " + utf8 + "\n" + gbk + gbk, 3 * utf8.size() + 3, TextEncoding::Utf8,
         TextEncoding::Gbk},
    };
    for (const Case& c : cases) {
        const Detection detection = DetectEncoding(c.bytes);
        ASSERT_TRUE(detection.changeOffset) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(*detection.changeOffset, c.offset) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(TextEncodingName(detection.changedFrom), TextEncodingName(c.from));
        EXPECT_EQ(TextEncodingName(detection.changedTo), TextEncodingName(c.to));
        EXPECT_NE(MixedEncodingsMessage(detection).find(std::to_string(c.offset)),
                  std::string::npos);
    }
    // Either text alone is one encoding.
    EXPECT_FALSE(DetectEncoding(gbk + "\n" + gbk).changeOffset);
    EXPECT_FALSE(DetectEncoding(utf8 + "\n" + utf8).changeOffset);
}

TEST(EncodingDetectorTest, BinaryDataIsNoText) {
    const Detection elf = DetectEncoding(std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0", 20));
    EXPECT_TRUE(elf.binary);
    EXPECT_EQ(elf.offset, 4u);
    // A control code in otherwise good GBK.
    const Detection gbk = DetectEncoding("\xD6\xD0\xCE\xC4\x01\xD6\xD0");
    EXPECT_TRUE(gbk.binary);
    EXPECT_EQ(gbk.offset, 4u);
}

TEST(EncodingDetectorTest, ACutCharacterEndsOnlyASample) {
    // Whole input: a GBK lead byte at the end is a bad byte, but the rest
    // is still GBK, so that converting it names the byte.
    const std::string cut = "\xBD\xF1\xCC\xEC\xCC\xEC\xC6\xF8\xBA\xDC\xBA\xC3\xCE";
    const Detection whole = DetectEncoding(cut);
    EXPECT_EQ(whole.encoding, TextEncoding::Gbk);
    // A sample of a longer input: it is GBK cut at the end of the sample.
    EncodingDetector detector;
    detector.feed(cut);
    const Detection sample = detector.finish(false);
    EXPECT_EQ(sample.encoding, TextEncoding::Gbk);
    EXPECT_GT(sample.confidence, whole.confidence);
}

TEST(EncodingDetectorTest, PiecesGiveTheWholeResult) {
    const std::string& bytes = kCases[0].bytes;
    for (size_t split = 0; split <= bytes.size(); ++split) {
        EncodingDetector detector;
        detector.feed(std::string_view(bytes).substr(0, split));
        detector.feed(std::string_view(bytes).substr(split));
        const Detection detection = detector.finish(true);
        EXPECT_EQ(detection.encoding, TextEncoding::Gbk);
        EXPECT_DOUBLE_EQ(detection.confidence, DetectEncoding(bytes).confidence);
    }
}

// Beyond the detector's sample, a conversion's check of parts finds UTF-8
// appended to GBK (今天天气很好 from Python's codecs), in any pieces.
TEST(EncodingDetectorTest, PartsBeyondTheSample) {
    std::string gbk;
    while (gbk.size() < 2 * EncodingDetector::kEnoughNonAscii) gbk += kCases[0].bytes + "\n";
    const std::string mixed =
        gbk + "ok \xE4\xBB\x8A\xE5\xA4\xA9\xE5\xA4\xA9\xE6\xB0\x94\xE5\xBE\x88\xE5\xA5\xBD\n" + gbk;
    EXPECT_FALSE(DetectEncoding(mixed).changeOffset);  // past the sample
    // UTF-8 that comes first is the detector's to name: the change is the
    // UTF-8 after the GBK, whatever the pieces.
    const std::string utf8First = "\xE6\x96\xB0\xE5\x8A\xA0\xE7\x9A\x84\xE4\xB8\x80\n" + mixed;
    for (const auto& [input, offset] :
         {std::pair{mixed, gbk.size() + 3}, std::pair{utf8First, gbk.size() + 16}}) {
        for (const size_t piece : {size_t{1}, size_t{7}, size_t{13}, size_t{4096}, input.size()}) {
            PartReadingCheck check(TextEncoding::Gbk);
            std::optional<Detection> change;
            for (size_t at = 0; at < input.size() && !change; at += piece)
                change = check.feed(std::string_view(input).substr(at, piece));
            if (!change) change = check.finish();
            ASSERT_TRUE(change) << "pieces of " << piece;
            EXPECT_EQ(change->changeOffset, offset) << "pieces of " << piece;
            EXPECT_EQ(change->changedTo, TextEncoding::Utf8);
        }
    }
    // GBK alone, or the encoding given as UTF-8, is no change.
    PartReadingCheck clean(TextEncoding::Gbk);
    EXPECT_FALSE(clean.feed(gbk + gbk));
    EXPECT_FALSE(clean.finish());
    PartReadingCheck utf8(TextEncoding::Utf8);
    EXPECT_FALSE(utf8.feed(mixed));
    EXPECT_FALSE(utf8.finish());
}

// The AVX2 search for where UTF-8 may start finds the change the portable
// one finds, on GBK, UTF-8, ASCII and stray bytes mixed at random and cut
// anywhere, across the 32-byte steps.
class PartReadingPaths : public testing::VectorEngines {};
MARVESSA_INSTANTIATE_FOR_VECTOR_ENGINES(PartReadingPaths);

TEST_P(PartReadingPaths, FindTheSameChangeAsThePortablePath) {
    const std::string pieces[] = {
        kCases[0].bytes, "\xE4\xBB\x8A\xE5\xA4\xA9\xE5\xA4\xA9\xE6\xB0\x94", "ab ", "\n", "\xC3\xA9t\xC3\xA9",
        "\xF0\x9F\x98\x80", "\xE0\x80\xAF", "\xED\xA0\x80", "\xC2", "\x80\xBF", "0123456789abcdef",
    };
    std::mt19937 random(9431);
    size_t changes = 0;
    for (int round = 0; round < 400; ++round) {
        std::string input;
        for (size_t n = 1 + random() % 40; n > 0; --n) input += pieces[random() % std::size(pieces)];
        const auto changeOf = [&](VectorEngine engine, size_t piece) {
            PartReadingCheck check(TextEncoding::Gbk, engine);
            std::optional<Detection> change;
            for (size_t at = 0; at < input.size() && !change; at += piece)
                change = check.feed(std::string_view(input).substr(at, piece));
            if (!change) change = check.finish();
            return change ? change->changeOffset : std::nullopt;
        };
        const size_t piece = 1 + random() % 97;
        const std::optional<uint64_t> portable = changeOf(VectorEngine::Portable, input.size());
        ASSERT_EQ(changeOf(GetParam(), piece), portable)
            << ::testing::PrintToString(input) << " in pieces of " << piece;
        changes += portable.has_value();
    }
    // Changes came up, and inputs without one too.
    EXPECT_GT(changes, 40u);
    EXPECT_LT(changes, 360u);
}

TEST(EncodingDetectorTest, StopsAfterEnoughText) {
    EncodingDetector detector;
    std::string gbk;
    while (gbk.size() < 4096) gbk += kCases[0].bytes;
    size_t fed = 0;
    while (detector.feed(gbk)) fed += gbk.size();
    EXPECT_LE(fed, EncodingDetector::kEnoughNonAscii);
    EXPECT_EQ(detector.finish(false).encoding, TextEncoding::Gbk);
}

}  // namespace
}  // namespace marvessa
