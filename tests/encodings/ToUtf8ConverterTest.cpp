/*
 * Checks the conversion of bytes in several encodings to UTF-8, in one call and through a
 * converter fed in pieces. The pieces go to convert in order and finish closes the input; the
 * text, or the reason and offset of the failure, must be the same wherever the cuts fall. The GBK
 * tests take their expected text by another route, FromGbkText and then EncodeUtf8.
 */
#include "encodings/ToUtf8Converter.h"

#include "common/Gbk.h"
#include "common/Utf8.h"
#include "encodings/TextEncoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace marvessa {
namespace {

// The offset and reason of the failure, or none when it converts.
struct Failure {
    UnconvertibleError::Reason reason;
    uint64_t offset;
    bool operator==(const Failure&) const = default;
};

// The converted text is dropped, and an exception other than UnconvertibleError passes through and
// fails the test.
std::optional<Failure> FailureOf(std::string_view bytes, TextEncoding from) {
    try {
        ConvertToUtf8(bytes, from);
        return std::nullopt;
    } catch (const UnconvertibleError& error) {
        return Failure{error.reason(), error.offset()};
    }
}

TEST(ToUtf8ConverterTest, PublishedCodes) {
    struct Case {
        TextEncoding from;
        std::string bytes;
        std::string utf8;
    };
    // The mark of Utf8Bom stays in the output, while the FF FE of Utf16LeBom leaves no trace
    // there. The Gb18030 row holds two characters of four bytes each, which gives the splits below
    // several places to cut inside a character.
    const Case cases[] = {
        {TextEncoding::Gbk, "a\xD6\xD0\xCE\xC4\x80", "a中文€"},
        {TextEncoding::Big5, "\xA4\xA4\xA4\xE5\xA1\x40", "中文　"},
        {TextEncoding::Gb18030, "\x95\x32\x82\x36\x81\x30\x81\x30", "𠀀\u0080"},
        {TextEncoding::ShiftJis, "\x93\xFA\x96\x7B\xB1", "日本ｱ"},
        {TextEncoding::EucKr, "\xC7\xD1\xB1\xB9", "한국"},
        {TextEncoding::Windows1252, "caf\xE9 \x80", "café €"},
        {TextEncoding::Utf16LeBom, std::string("\xFF\xFE\x2D\x4E\x3D\xD8\x00\xDE", 8), "中😀"},
        {TextEncoding::Utf16Be, std::string("\x4E\x2D\x00\x41", 4), "中A"},
        {TextEncoding::Utf8Bom, "\xEF\xBB\xBF中", "\xEF\xBB\xBF中"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertToUtf8(c.bytes, c.from), c.utf8) << TextEncodingName(c.from);
        // Any split of the bytes gives the same.
        for (size_t split = 0; split <= c.bytes.size(); ++split) {
            // An unfinished character has to survive from one convert to the next, so each split
            // gets a fresh converter with nothing left over. The first and last splits also feed
            // it an empty piece.
            ToUtf8Converter converter(c.from);
            std::string out;
            converter.convert(std::string_view(c.bytes).substr(0, split), out);
            converter.convert(std::string_view(c.bytes).substr(split), out);
            converter.finish(out);
            EXPECT_EQ(out, c.utf8) << TextEncodingName(c.from) << " split at " << split;
        }
    }
}

TEST(ToUtf8ConverterTest, NamesTheFirstOffendingByte) {
    using Reason = UnconvertibleError::Reason;
    struct Case {
        TextEncoding from;
        std::string bytes;
        std::optional<Failure> failure;
    };
    // The offset is that of the character's first byte, not of the byte that shows it to be wrong:
    // in "ab\xD6 c" the space at 3 does not fit, yet the failure is at 2. A mark counts too, so
    // the unit 1 after FF FE and one letter is at 2 + 2 = 4.
    const Case cases[] = {
        {TextEncoding::Gbk, "ab\xD6", Failure{Reason::NotText, 2}},
        {TextEncoding::Gbk, "ab\xD6 c", Failure{Reason::NotText, 2}},
        {TextEncoding::Gbk, "\xD6\xD0\xFF", Failure{Reason::NotText, 2}},
        {TextEncoding::Gbk, "\xD6\xD0" "abc\x07", Failure{Reason::Binary, 5}},
        {TextEncoding::Big5, "\xA4\xA4\x80\x20", Failure{Reason::NotText, 2}},  // no C1 codes
        {TextEncoding::Big5, "\xA4\xA4\xA4\x30", Failure{Reason::NotText, 2}},
        {TextEncoding::Utf8, "ok\xE4\xB8\xADok\xC0\xAF", Failure{Reason::NotText, 7}},
        {TextEncoding::Utf8, std::string("a\0b", 3), Failure{Reason::Binary, 1}},
        {TextEncoding::Utf16Le, std::string("a\0\0\0", 4), Failure{Reason::Binary, 2}},
        {TextEncoding::Utf16LeBom, std::string("\xFF\xFE" "a\0\x01\0", 6), Failure{Reason::Binary, 4}},
        // Read as UTF-16 with a mark, a text without one starts at its first byte.
        {TextEncoding::Utf16BeBom, std::string("\0a\0\x01", 4), Failure{Reason::Binary, 2}},
        {TextEncoding::Utf16Le, std::string("a\0\x00\xDC", 4), Failure{Reason::NotText, 2}},
        {TextEncoding::Utf16Le, std::string("a\0b", 3), Failure{Reason::NotText, 2}},
        {TextEncoding::Gb18030, "\x95\x32\x82", Failure{Reason::NotText, 0}},
        {TextEncoding::ShiftJis, "\x82\xB1\x82\xEA\x82\x20", Failure{Reason::NotText, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailureOf(c.bytes, c.from), c.failure)
            << TextEncodingName(c.from) << " " << testing::PrintToString(c.bytes);
        // The offset counts from the start of the input, whatever the pieces.
        for (size_t split = 1; split < c.bytes.size(); ++split) {
            // Stays empty when nothing is thrown. The call to finish belongs inside the try, since
            // a text ending in half a character, such as "ab\xD6", is known to be bad just once
            // the input ends.
            std::optional<Failure> failure;
            try {
                ToUtf8Converter converter(c.from);
                std::string out;
                converter.convert(std::string_view(c.bytes).substr(0, split), out);
                converter.convert(std::string_view(c.bytes).substr(split), out);
                converter.finish(out);
            } catch (const UnconvertibleError& error) {
                failure = Failure{error.reason(), error.offset()};
            }
            EXPECT_EQ(failure, c.failure) << TextEncodingName(c.from) << " split at " << split;
        }
    }
}

// GBK's 0x80 (the euro sign) is one byte that takes three in UTF-8: a text of
// nothing else triples, in any pieces.
TEST(ToUtf8ConverterTest, SingleBytesThatTripleInUtf8) {
    const std::string euros(4099, '\x80');
    const std::string expected = EncodeUtf8(FromGbkText(euros));
    ASSERT_EQ(expected.size(), 3 * euros.size());
    EXPECT_EQ(ConvertToUtf8(euros, TextEncoding::Gbk), expected);
    ToUtf8Converter converter(TextEncoding::Gbk);
    std::string out;
    // 4099 bytes make 585 pieces of 7 and a last one of 4, which substr shortens by itself.
    for (size_t at = 0; at < euros.size(); at += 7)
        converter.convert(std::string_view(euros).substr(at, 7), out);
    converter.finish(out);
    EXPECT_EQ(out, expected);
}

// The table of every GBK code against ICU's code page 936 through UTF-16
// (common/Gbk), over text of every GBK character in random pieces.
TEST(ToUtf8ConverterTest, GbkTableAgreesWithCodePage936) {
    std::u16string text;
    for (char16_t c = 0x20; c < 0xFFFE; ++c) {
        // Single bytes ICU reads as C1 codes or private use are no text.
        if ((c >= 0x80 && c <= 0x9F) || (c >= 0xD800 && c <= 0xDFFF) || c == 0xF8F5) continue;
        const std::string_view bytes = GbkBytesOfUnit(c);
        // GbkBytesOfUnit answers "?" for a unit it has no code for, so that answer counts just for
        // the question mark itself.
        if (bytes != "?" || c == '?') text += c;
    }
    const std::string gbk = ToGbkText(text);
    const std::string expected = EncodeUtf8(FromGbkText(gbk));
    std::mt19937 random(18);
    ToUtf8Converter converter(TextEncoding::Gbk);
    std::string out;
    for (size_t at = 0; at < gbk.size();) {
        // Pieces have 0 to 96 bytes; an empty one leaves the position alone and the next draw goes
        // on from there.
        const size_t size = std::min<size_t>(random() % 97, gbk.size() - at);
        converter.convert(std::string_view(gbk).substr(at, size), out);
        at += size;
    }
    converter.finish(out);
    EXPECT_EQ(out, expected);
    // Keeps the test from passing on a nearly empty text, as it could if GbkBytesOfUnit answered
    // "?" for most units.
    EXPECT_GT(text.size(), 21000u);
}

TEST(ToUtf8ConverterTest, EncodingNames) {
    EXPECT_EQ(TextEncodingFromName("gbk"), TextEncoding::Gbk);
    EXPECT_EQ(TextEncodingFromName("CP936"), TextEncoding::Gbk);
    EXPECT_EQ(TextEncodingFromName("utf8"), TextEncoding::Utf8);
    EXPECT_EQ(TextEncodingFromName("Shift-JIS"), TextEncoding::ShiftJis);
    EXPECT_EQ(TextEncodingFromName("utf-16le-bom"), TextEncoding::Utf16LeBom);
    EXPECT_EQ(TextEncodingFromName("koi8-r"), std::nullopt);
    // A name shared by two encodings would fail here too, since it can lead back to just one of
    // them.
    for (TextEncoding encoding : kAllTextEncodings)
        EXPECT_EQ(TextEncodingFromName(TextEncodingName(encoding)), encoding);
}

}  // namespace
}  // namespace marvessa
