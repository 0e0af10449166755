// Full-width and half-width forms, checked against ICU's transliterators over
// the whole range each direction changes, and the punctuation table by hand.
#include "chinese/CharacterWidth.h"

#include <gtest/gtest.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <random>

namespace marvessa {
namespace {

// createInstance hands over ownership, hence the unique_ptr, and transliterate changes the string
// in place. The result is built from pointer and length because the buffer of a UnicodeString need
// not end in a zero.
std::u16string Icu(const char* id, std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transliterator(
        icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
    EXPECT_TRUE(U_SUCCESS(status)) << id;
    icu::UnicodeString string(text.data(), static_cast<int32_t>(text.size()));
    transliterator->transliterate(string);
    return std::u16string(string.getBuffer(), static_cast<size_t>(string.length()));
}

// All seven lie within U+FF01 to U+FF5E, where ICU would narrow them, so the plain Halfwidth
// target must be compared with the unchanged character for these.
constexpr std::u16string_view kKeptPunctuation = u"，；：？！（）";

// The full-width forms stand in the order of ASCII 0x21 to 0x7E, 0xFEE0 higher: Ａ is U+FF21 and A
// is 0x41. The space breaks this pattern, as its wide form is U+3000, so it is checked separately
// on the way to half width.
TEST(CharacterWidth, FullwidthFormsMatchIcu) {
    for (char16_t c = 0xFF01; c <= 0xFF5E; ++c) {
        const std::u16string one(1, c);
        EXPECT_EQ(ConvertWidth(one, WidthTarget::HalfwidthAllPunctuation),
                  Icu("Fullwidth-Halfwidth", one))
            << int(c);
        const bool kept = kKeptPunctuation.find(c) != std::u16string_view::npos;
        EXPECT_EQ(ConvertWidth(one, WidthTarget::Halfwidth),
                  kept ? one : Icu("Fullwidth-Halfwidth", one))
            << int(c);
    }
    EXPECT_EQ(ConvertWidth(u"\u3000", WidthTarget::Halfwidth), u" ");
    for (char16_t c = 0x20; c <= 0x7E; ++c) {
        const std::u16string one(1, c);
        EXPECT_EQ(ConvertWidth(one, WidthTarget::Fullwidth), Icu("Halfwidth-Fullwidth", one))
            << int(c);
    }
}

// The two strings match mark for mark, and both ， and 、 become a comma, so this conversion can't
// be undone. Going wide, a full stop becomes ．and not the Chinese 。.
TEST(CharacterWidth, ChinesePunctuationOnlyWhenAsked) {
    const std::u16string_view punctuation = u"，。、；：？！“”‘’（）【】《》";
    EXPECT_EQ(ConvertWidth(punctuation, WidthTarget::Halfwidth), punctuation);
    EXPECT_EQ(ConvertWidth(punctuation, WidthTarget::HalfwidthAllPunctuation),
              u",.,;:?!\"\"''()[]<>");
    EXPECT_EQ(ConvertWidth(u"ＡＢＣ１２３，ｘ＝１。\u3000中文", WidthTarget::Halfwidth),
              u"ABC123，x=1。 中文");
    EXPECT_EQ(ConvertWidth(u"abc 123, x=1.\n中文\U0001F600", WidthTarget::Fullwidth),
              u"ａｂｃ\u3000１２３，\u3000ｘ＝１．\n中文\U0001F600");
}

// What is not a width form stays, surrogates and line breaks included, and
// pieces need no state.
TEST(CharacterWidth, EverythingElseStaysAndAnySplitAgrees) {
    // The fixed seed gives the same text on each run, so a failure can be repeated. Drawing from
    // all 16-bit values also yields unpaired surrogates.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> unit(0, 0xFFFF);
    std::u16string text;
    for (int i = 0; i < 20000; ++i) text += static_cast<char16_t>(unit(random));
    for (const WidthTarget target :
         {WidthTarget::Halfwidth, WidthTarget::HalfwidthAllPunctuation, WidthTarget::Fullwidth}) {
        const std::u16string whole = ConvertWidth(text, target);
        // Conversion is one unit for one unit; the comparison by index below depends on it.
        ASSERT_EQ(whole.size(), text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            const char16_t c = text[i];
            // For both half-width targets this is the wider set, including marks that plain
            // Halfwidth keeps. That is why only units outside it are asserted.
            const bool changes = target == WidthTarget::Fullwidth
                                     ? c >= 0x20 && c <= 0x7E
                                     : (c >= 0xFF01 && c <= 0xFF5E) || c == 0x3000 ||
                                           std::u16string_view(u"。、“”‘’【】《》").find(c) !=
                                               std::u16string_view::npos;
            if (!changes) {
                EXPECT_EQ(whole[i], c) << i;
            }
        }
        CharacterWidthTransform transform(target);
        std::u16string pieces;
        // 777 does not divide 20000, so the last piece is shorter; substr clips it at the end of
        // the text.
        for (size_t at = 0; at < text.size(); at += 777)
            transform.feed(std::u16string_view(text).substr(at, 777), pieces);
        transform.finish(pieces);
        EXPECT_EQ(pieces, whole);
    }
}

}  // namespace
}  // namespace marvessa
