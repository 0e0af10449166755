/*
 * Checks turning bytes into hexadecimal text and back. The writing half runs AppendHex and
 * WriteHex on each vector engine the suite is instantiated for and compares them with snprintf.
 * The reading half feeds HexPairReader text in one or more reads and then calls finish, which
 * settles a digit still waiting for its partner. Bad text either throws or sets a flag, as chosen
 * when the reader is built.
 */
#include "common/Errors.h"
#include "common/Hex.h"
#include "tests/support/VectorEngines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace marvessa {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

std::string PrintfHex(std::string_view bytes, HexCase letters) {
    std::string out;
    // Reading as unsigned char matters: where char is signed, 0x80 would become a negative int,
    // print as ffffff80 and be cut to ff.
    for (const unsigned char byte : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, letters == HexCase::Upper ? "%02X" : "%02x", byte);
        out += digits;
    }
    return out;
}

class HexEngines : public testing::VectorEngines {};
MARVESSA_INSTANTIATE_FOR_VECTOR_ENGINES(HexEngines);

// Every byte value, at lengths around the thirty-two-byte stride, after text
// already in the output.
TEST_P(HexEngines, WriteWhatPrintfWritesInBothCases) {
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    for (const HexCase letters : {HexCase::Upper, HexCase::Lower})
        for (size_t length : {0, 1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 256}) {
            // Taking the tail moves the start along with the length: length 1 covers just byte
            // 255, and 256 covers every value.
            const std::string_view bytes = std::string_view(all).substr(256 - length);
            std::string narrow = "x";
            std::u16string wide = u"x";
            AppendHex(bytes, narrow, letters, GetParam());
            AppendHex(bytes, wide, letters, GetParam());
            const std::string expected = "x" + PrintfHex(bytes, letters);
            EXPECT_EQ(narrow, expected) << length;
            EXPECT_EQ(wide, std::u16string(expected.begin(), expected.end())) << length;
            // The extra '!' is a guard right after the digits. It must survive, so a vector store
            // may not spill past 2 * length characters.
            std::string written(2 * length + 1, '!');
            const char* end = WriteHex(bytes, written.data(), letters, GetParam());
            EXPECT_EQ(end, written.data() + 2 * length);
            EXPECT_EQ(written, expected.substr(1) + "!") << length;
        }
}

std::string ReadAll(std::u16string_view text) {
    HexPairReader reader(HexPairReader::OnBadPiece::Throw);
    std::string bytes;
    reader.read(text, bytes);
    reader.finish(bytes);
    return bytes;
}

TEST(HexPairReader, ReadsPairsAndALastSingleDigitInEitherCaseCutAnywhere) {
    EXPECT_EQ(ReadAll(u""), "");
    EXPECT_EQ(ReadAll(u"0aFf7"), "\x0A\xFF\x07");
    const std::string text = "00ffA1b2C3d4e5F6789";
    using namespace std::string_view_literals;
    // The sv suffix keeps the full length, since the value starts with a zero byte. The nineteenth
    // digit, 9, has no partner and becomes 09.
    const std::string_view expected = "\x00\xFF\xA1\xB2\xC3\xD4\xE5\xF6\x78\x09"sv;
    for (size_t cut = 0; cut <= text.size(); ++cut)
        for (size_t cut2 = cut; cut2 <= text.size(); ++cut2) {
            HexPairReader reader(HexPairReader::OnBadPiece::Flag);
            std::string bytes;
            reader.read(std::string_view(text).substr(0, cut), bytes);
            // The middle slice goes in as UTF-16, so a cut after an odd number of digits splits a
            // pair between two character types.
            reader.read(std::u16string(text.begin() + cut, text.begin() + cut2), bytes);
            reader.read(std::string_view(text).substr(cut2), bytes);
            reader.finish(bytes);
            ASSERT_EQ(bytes, expected) << cut << " " << cut2;
            ASSERT_FALSE(reader.failed());
        }
}

TEST(HexPairReader, NamesTheFirstPieceThatIsNotHexWithItsPrefix) {
    const std::pair<std::u16string_view, const char*> rows[] = {
        {u"00\r\n", "'0x\r\n' is not a valid integer value"},
        {u"001 2", "'0x1 ' is not a valid integer value"},
        {u"00 1", "'0x 1' is not a valid integer value"},
        {u"0G", "'0x0G' is not a valid integer value"},
        {u"00A\r", "'0xA\r' is not a valid integer value"},
        {u"+1", "'0x+1' is not a valid integer value"},
        {u"0x12", "'0x0x' is not a valid integer value"},
        {u"00 ", "'0x ' is not a valid integer value"},
        {u"中文", "'0x中文' is not a valid integer value"},
    };
    for (const auto& [text, message] : rows) {
        EXPECT_THAT([&text = text] { ReadAll(text); },
                    ThrowsMessage<ConversionError>(StrEq(message)));
        // A piece cut between two reads is named whole.
        EXPECT_THAT(
            [&text = text] {
                HexPairReader reader(HexPairReader::OnBadPiece::Throw);
                std::string bytes;
                // The view points at the loop variable, so the reader must hold a waiting first
                // unit by value.
                for (const char16_t unit : text) reader.read(std::u16string_view(&unit, 1), bytes);
                reader.finish(bytes);
            },
            ThrowsMessage<ConversionError>(StrEq(message)));
    }
}

TEST(HexPairReader, FlaggingStopsReadingAtTheFirstBadPiece) {
    for (const std::string_view text : {"0G", "00\xD6\xD0", "0012 ", "001"}) {
        HexPairReader reader(HexPairReader::OnBadPiece::Flag);
        std::string bytes;
        reader.read(text, bytes);
        // Pieces run on across reads: after "0012 " this makes the bad piece " 0", while after
        // "001" it makes 10 and leaves a single 0 for finish.
        reader.read(std::string_view("00"), bytes);
        reader.finish(bytes);
        EXPECT_EQ(reader.failed(), text != "001") << text;
    }
}

}  // namespace
}  // namespace marvessa
