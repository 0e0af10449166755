#include "encodings/ToUtf8Converter.h"

#include "encodings/Gbk.h"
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
    const Case cases[] = {
        {TextEncoding::Gbk, "a\xD6\xD0\xCE\xC4\x80", "a中文€"},
        {TextEncoding::Big5, "\xA4\xA4\xA4\xE5\xA1\x40", "中文　"},
        // ETEN's kana and Cyrillic in code page 950's user-defined rows, as
        // Python's cp950 reads them.
        {TextEncoding::Big5, "\xC7\x4C\xC7\xB1", "ゴД"},
        {TextEncoding::Gb18030, "\x95\x32\x82\x36\x81\x30\x81\x30", "𠀀\u0080"},
        {TextEncoding::ShiftJis, "\x93\xFA\x96\x7B\xB1", "日本ｱ"},
        {TextEncoding::EucKr, "\xC7\xD1\xB1\xB9", "한국"},
        {TextEncoding::Windows1252, "caf\xE9 \x80", "café €"},
        {TextEncoding::Utf16LeBom, std::string("\xFF\xFE\x2D\x4E\x3D\xD8\x00\xDE", 8), "中😀"},
        {TextEncoding::Utf16Be, std::string("\x4E\x2D\x00\x41", 4), "中A"},
        {TextEncoding::Utf8Bom, "\xEF\xBB\xBF中", "\xEF\xBB\xBF中"},
        // Python's big5hkscs: written Cantonese, a character beyond the BMP,
        // a stroke ICU reads as private use, a letter with its mark (8862).
        {TextEncoding::Big5Hkscs,
         "\x9D\xEF\x9D\xF7\x9D\xF8\x91\xC1\x9D\xF6\x9D\xCF\x92\x5D\xC9\x4E\x9D\xE5\x9E\x63\x9D\xEE"
         "\x88\x40\x88\x62\xA4\xA4",
         "嘅咗啲嚟喺嘢哋冇嘥𡃁㗎\u31C0\u00CA\u0304中"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertToUtf8(c.bytes, c.from), c.utf8) << TextEncodingName(c.from);
        // Any split of the bytes gives the same.
        for (size_t split = 0; split <= c.bytes.size(); ++split) {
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
    const Case cases[] = {
        {TextEncoding::Gbk, "ab\xD6", Failure{Reason::NotText, 2}},
        {TextEncoding::Gbk, "ab\xD6 c", Failure{Reason::NotText, 2}},
        {TextEncoding::Gbk, "\xD6\xD0\xFF", Failure{Reason::NotText, 2}},
        {TextEncoding::Gbk,
         "\xD6\xD0"
         "abc\x07",
         Failure{Reason::Binary, 5}},
        {TextEncoding::Big5, "\xA4\xA4\x80\x20", Failure{Reason::NotText, 2}},  // no C1 codes
        {TextEncoding::Big5, "\xA4\xA4\xA4\x30", Failure{Reason::NotText, 2}},
        {TextEncoding::Utf8, "ok\xE4\xB8\xADok\xC0\xAF", Failure{Reason::NotText, 7}},
        {TextEncoding::Utf8, std::string("a\0b", 3), Failure{Reason::Binary, 1}},
        {TextEncoding::Utf16Le, std::string("a\0\0\0", 4), Failure{Reason::Binary, 2}},
        {TextEncoding::Utf16LeBom,
         std::string("\xFF\xFE"
                     "a\0\x01\0",
                     6),
         Failure{Reason::Binary, 4}},
        // Read as UTF-16 with a mark, a text without one starts at its first byte.
        {TextEncoding::Utf16BeBom, std::string("\0a\0\x01", 4), Failure{Reason::Binary, 2}},
        {TextEncoding::Utf16Le, std::string("a\0\x00\xDC", 4), Failure{Reason::NotText, 2}},
        {TextEncoding::Utf16Le, std::string("a\0b", 3), Failure{Reason::NotText, 2}},
        {TextEncoding::Gb18030, "\x95\x32\x82", Failure{Reason::NotText, 0}},
        {TextEncoding::ShiftJis, "\x82\xB1\x82\xEA\x82\x20", Failure{Reason::NotText, 4}},
        // User-defined codes: private use (GB18030's U+E000, U+E1E5; code
        // page 950's U+ECD1 for HKSCS's 嘅; Shift_JIS's F040, EUC-KR's C9A1).
        {TextEncoding::Gbk, "ab\xAA\xA1", Failure{Reason::PrivateUse, 2}},
        {TextEncoding::Gbk, "\xAA\xA1\xFF", Failure{Reason::PrivateUse, 0}},
        {TextEncoding::Gbk, "\x01\xAA\xA1", Failure{Reason::Binary, 0}},
        {TextEncoding::Gb18030, "\xD6\xD0\xAF\xB0", Failure{Reason::PrivateUse, 2}},
        {TextEncoding::Big5, "\xA4\xA4\x9D\xEF", Failure{Reason::PrivateUse, 2}},
        {TextEncoding::Big5Hkscs, "\x9D\xEF\x81\x40", Failure{Reason::PrivateUse, 2}},
        {TextEncoding::ShiftJis, "\x82\xB1\xF0\x40", Failure{Reason::PrivateUse, 2}},
        {TextEncoding::EucKr, "\xC7\xD1\xC9\xA1", Failure{Reason::PrivateUse, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailureOf(c.bytes, c.from), c.failure)
            << TextEncodingName(c.from) << " " << testing::PrintToString(c.bytes);
        // The offset counts from the start of the input, whatever the pieces.
        for (size_t split = 1; split < c.bytes.size(); ++split) {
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

// A user-defined code is refused naming the character, and written when
// asked for: GB18030's reading (Python's gb18030, as ICU's code page 936).
TEST(ToUtf8ConverterTest, PrivateUseOnlyWhenAllowed) {
    try {
        ConvertToUtf8("\xD6\xD0\xAF\xB0", TextEncoding::Gbk);
        ADD_FAILURE() << "converted a user-defined code";
    } catch (const UnconvertibleError& error) {
        EXPECT_EQ(error.character(), U'\uE1E5');
        EXPECT_STREQ(
            error.what(),
            "byte 2 is a user-defined code of GBK, the private-use character U+E1E5, which no font "
            "shows");
    }
    EXPECT_EQ(ConvertToUtf8("\xD6\xD0\xAF\xB0\xAA\xA1", TextEncoding::Gbk, true), "中\uE1E5\uE000");
    EXPECT_EQ(ConvertToUtf8("\xD6\xD0\xAF\xB0", TextEncoding::Gb18030, true), "中\uE1E5");
    EXPECT_EQ(ConvertToUtf8("\x9D\xEF", TextEncoding::Big5, true), "\uECD1");
    // UTF-8 and UTF-16 say what they mean: private use passes.
    EXPECT_EQ(ConvertToUtf8("\uE000", TextEncoding::Utf8), "\uE000");
    EXPECT_EQ(ConvertToUtf8(std::string("\x00\xE0", 2), TextEncoding::Utf16Le), "\uE000");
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
// (encodings/Gbk), over text of every GBK character in random pieces.
TEST(ToUtf8ConverterTest, GbkTableAgreesWithCodePage936) {
    std::u16string text;
    for (char16_t c = 0x20; c < 0xFFFE; ++c) {
        // Single bytes ICU reads as C1 codes or private use are no text.
        if ((c >= 0x80 && c <= 0x9F) || (c >= 0xD800 && c <= 0xDFFF) || c == 0xF8F5) continue;
        const std::string_view bytes = GbkBytesOfUnit(c);
        if (bytes != "?" || c == '?') text += c;
    }
    const std::string gbk = ToGbkText(text);
    const std::string expected = EncodeUtf8(FromGbkText(gbk));
    std::mt19937 random(18);
    ToUtf8Converter converter(TextEncoding::Gbk, true);
    std::string out;
    for (size_t at = 0; at < gbk.size();) {
        const size_t size = std::min<size_t>(random() % 97, gbk.size() - at);
        converter.convert(std::string_view(gbk).substr(at, size), out);
        at += size;
    }
    converter.finish(out);
    EXPECT_EQ(out, expected);
    EXPECT_GT(text.size(), 21000u);
}

TEST(ToUtf8ConverterTest, EncodingNames) {
    EXPECT_EQ(TextEncodingFromName("gbk"), TextEncoding::Gbk);
    EXPECT_EQ(TextEncodingFromName("CP936"), TextEncoding::Gbk);
    EXPECT_EQ(TextEncodingFromName("utf8"), TextEncoding::Utf8);
    EXPECT_EQ(TextEncodingFromName("Shift-JIS"), TextEncoding::ShiftJis);
    EXPECT_EQ(TextEncodingFromName("utf-16le-bom"), TextEncoding::Utf16LeBom);
    EXPECT_EQ(TextEncodingFromName("koi8-r"), std::nullopt);
    // Python's and iconv's names.
    EXPECT_EQ(TextEncodingFromName("big5hkscs"), TextEncoding::Big5Hkscs);
    EXPECT_EQ(TextEncodingFromName("BIG5-HKSCS"), TextEncoding::Big5Hkscs);
    EXPECT_EQ(TextEncodingFromName("utf_8_sig"), TextEncoding::Utf8Bom);
    EXPECT_EQ(TextEncodingFromName("UTF-16LE-BOM"), TextEncoding::Utf16LeBom);
    for (TextEncoding encoding : kAllTextEncodings)
        EXPECT_EQ(TextEncodingFromName(TextEncodingName(encoding)), encoding);
}

// "UTF-16" names both orders: the mark says which, whatever order the
// encoding named and however the bytes are cut, and a text without one reads
// in the order named. Bytes from Python: "中a".encode("utf-16-be") and -le.
TEST(ToUtf8ConverterTest, Utf16WithAMarkReadsInTheOrderOfTheMark) {
    const std::string big = std::string("\xFE\xFF\x4E\x2D\x00\x61", 6);
    const std::string little = std::string("\xFF\xFE\x2D\x4E\x61\x00", 6);
    const std::string expected = "\xE4\xB8\xAD" "a";
    for (const TextEncoding named : {TextEncoding::Utf16LeBom, TextEncoding::Utf16BeBom})
        for (const std::string& bytes : {big, little})
            for (size_t cut = 0; cut <= bytes.size(); ++cut) {
                ToUtf8Converter converter(named);
                std::string out;
                converter.convert(std::string_view(bytes).substr(0, cut), out);
                converter.convert(std::string_view(bytes).substr(cut), out);
                converter.finish(out);
                EXPECT_EQ(out, expected) << "cut at " << cut;
            }
    EXPECT_EQ(ConvertToUtf8(std::string("\x2D\x4E", 2), TextEncoding::Utf16LeBom), "\xE4\xB8\xAD");
    EXPECT_EQ(TextEncodingFromName(PortableEncodingName(TextEncoding::Utf16BeBom)), TextEncoding::Utf16LeBom);
}

}  // namespace
}  // namespace marvessa
