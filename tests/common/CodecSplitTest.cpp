// The incremental codecs of the text layer: pieces cut anywhere give what the
// whole text gives, and code page 936 agrees with ICU converting whole texts.
#include "encodings/Gbk.h"
#include "common/Errors.h"
#include "common/Utf8.h"
#include "tests/encodings/RandomText.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <random>
#include <string>

namespace marvessa {
namespace {

// Feeds `whole` to `step` in pieces cut at random points, then calls `end`.
template <typename Text, typename Step, typename End>
void InPieces(const Text& whole, std::mt19937& random, Step step, End end) {
    // Lengths run from 0 to 7. A draw of 0 passes an empty piece and leaves `start` where it is,
    // so a codec must keep a half-read character over empty input too.
    std::uniform_int_distribution<size_t> length(0, 7);
    for (size_t start = 0; start < whole.size();) {
        // The last piece is clipped to what is left: at `start` 7 of 10, a draw of 6 gives 3.
        const size_t size = std::min(length(random), whole.size() - start);
        step(std::basic_string_view<typename Text::value_type>(whole).substr(start, size));
        start += size;
    }
    // Runs for an empty text too, where `step` is not called at all. If `step` throws, `end` is
    // skipped and the exception goes on to the caller.
    end();
}

// A cut can fall between the halves of a pair, so the encoder has to hold D83D until the next
// piece shows whether DE00 follows. Writing it at once would give two replacement characters
// instead of F0 9F 98 80. `finish` settles a high surrogate still held at the end.
TEST(CodecPieces, Utf8EncoderKeepsPairsSplitAcrossPieces) {
    // Fixed seeds let a failing round come up again on the next run.
    testing_support::RandomText texts(1);
    std::mt19937 random(2);
    for (int i = 0; i < 300; ++i) {
        const std::u16string text = texts.Next(40, true);
        Utf8Encoder encoder;
        std::string out;
        InPieces(
            text, random, [&](std::u16string_view piece) { encoder.encode(piece, out); },
            [&] { encoder.finish(out); });
        ASSERT_EQ(out, EncodeUtf8(text));
    }
}

// Decoding the whole text at once sets the expected result; decoding in pieces and checking in
// pieces must then fail or succeed just as it does, under both policies.
TEST(CodecPieces, Utf8DecoderCompletesSequencesCutByAPiece) {
    testing_support::RandomText texts(3);
    std::mt19937 random(4);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 300; ++i) {
        // Even rounds keep these bytes as encoded; odd ones get one byte inserted in the middle.
        // That byte may be plain ASCII between two characters, so an odd round can still be well
        // formed, and the outcome is taken from `DecodeUtf8` and not from `i`.
        std::string bytes = EncodeUtf8(texts.Next(40));
        // Some ill-formed bytes too, for the lenient policy and the strict error.
        if (i % 2) bytes.insert(bytes.size() / 2, 1, static_cast<char>(byte(random)));
        for (Utf8Policy policy : {Utf8Policy::Strict, Utf8Policy::Lenient}) {
            std::u16string whole;
            bool wholeFailed = false;
            try {
                whole = DecodeUtf8(bytes, policy);
            } catch (const EncodingError&) {
                wholeFailed = true;
            }
            // Two objects, because each carries its own unfinished sequence from piece to piece.
            // They also see different cuts, as both runs draw from the same `random`.
            Utf8Decoder decoder(policy), checker(policy);
            std::u16string out;
            bool failed = false, checkFailed = false;
            try {
                InPieces(
                    bytes, random, [&](std::string_view piece) { decoder.decode(piece, out); },
                    [&] { decoder.finish(out); });
            } catch (const EncodingError&) {
                failed = true;
            }
            try {
                InPieces(
                    bytes, random, [&](std::string_view piece) { checker.check(piece); },
                    [&] { checker.finishCheck(); });
            } catch (const EncodingError&) {
                checkFailed = true;
            }
            ASSERT_EQ(failed, wholeFailed);
            ASSERT_EQ(checkFailed, wholeFailed);
            // After an error `out` may hold the units decoded before it, while `whole` was never
            // assigned, so the texts are compared only on success.
            if (!wholeFailed) {
                ASSERT_EQ(out, whole);
            }
        }
    }
}

// Long runs of CJK characters take a sixteen-byte path; a stray byte anywhere
// in them must still give what ICU's UTF-8 converter gives (one U+FFFD per
// maximal ill-formed subsequence), and strict decoding must still fail.
TEST(CodecPieces, Utf8DecoderAgreesWithIcuOnLongCjkRunsWithStrayBytes) {
    std::mt19937 random(8);
    // Every character in this range takes three bytes in UTF-8, so 40 of them make a run of 120
    // bytes.
    std::uniform_int_distribution<int> cjk(0x4E00, 0x9FFF), byte(0, 255);
    UErrorCode error = U_ZERO_ERROR;
    UConverter* icu = ucnv_open("UTF-8", &error);
    for (int i = 0; i < 400; ++i) {
        std::u16string text;
        for (int n = 0; n < 40; ++n) text += static_cast<char16_t>(cjk(random));
        // U+E000 is EE 80 80, also three bytes, so the run keeps its length. These rounds are even
        // and get no stray byte.
        if (i % 4 == 0) text[static_cast<size_t>(i) % text.size()] = u'\uE000';  // lead EE
        std::string bytes = EncodeUtf8(text);
        const bool stray = i % 2 == 1;
        if (stray)
            bytes[static_cast<size_t>(byte(random)) % bytes.size()] =
                static_cast<char>(byte(random));
        // A byte yields at most one UTF-16 unit, and the extra one leaves room for the terminator
        // ICU writes.
        std::u16string expected(bytes.size() + 1, u'\0');
        error = U_ZERO_ERROR;
        const int32_t length =
            ucnv_toUChars(icu, expected.data(), static_cast<int32_t>(expected.size()), bytes.data(),
                          static_cast<int32_t>(bytes.size()), &error);
        ASSERT_TRUE(U_SUCCESS(error));
        expected.resize(static_cast<size_t>(length));
        ASSERT_EQ(DecodeUtf8(bytes, Utf8Policy::Lenient), expected);
        // Judged from ICU's result and not from `stray`: a byte from 80 to BF written over a trail
        // byte only makes another character, and strict checking must then accept it.
        const bool wellFormed = expected.find(u'\uFFFD') == std::u16string::npos;
        Utf8Decoder checker(Utf8Policy::Strict);
        bool failed = false;
        try {
            checker.check(bytes);
            checker.finishCheck();
        } catch (const EncodingError&) {
            failed = true;
        }
        ASSERT_EQ(failed, !wellFormed);
    }
    ucnv_close(icu);
}

// ICU converting the whole text at once, writing "?" for every character it
// cannot hold (its stock substitution would drop default-ignorable ones).
void WriteQuestionMark(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32,
                       UConverterCallbackReason reason, UErrorCode* error) {
    // The reasons after `UCNV_IRREGULAR` tell of a reset, close or clone of the converter, not of
    // a character, so nothing may be written for them.
    if (reason > UCNV_IRREGULAR) return;
    *error = U_ZERO_ERROR;
    // The callback is entered with the failure already in `error`. It has to be cleared first, or
    // this call would return without writing and the conversion would stop.
    ucnv_cbFromUWriteBytes(args, "?", 1, 0, error);
}

std::string IcuCodePage936(std::u16string_view text) {
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-936", &error);
    // Keeps ICU from using one-way fallback mappings, which would put a similar character where a
    // question mark is expected.
    ucnv_setFallback(converter, false);
    ucnv_setFromUCallBack(converter, WriteQuestionMark, nullptr, nullptr, nullptr, &error);
    // Two bytes at most for each unit, plus the terminator: 3 units get 7 bytes.
    std::string out(text.size() * 2 + 1, '\0');
    const int32_t length = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                           text.data(), static_cast<int32_t>(text.size()), &error);
    ucnv_close(converter);
    // `EXPECT_TRUE`, since the `ASSERT_` macros return without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(U_SUCCESS(error)) << u_errorName(error);
    out.resize(static_cast<size_t>(length));
    return out;
}

TEST(CodecPieces, GbkEncoderAgreesWithIcuOnWholeTextsWhateverThePieces) {
    testing_support::RandomText texts(5);
    std::mt19937 random(6);
    for (int i = 0; i < 300; ++i) {
        const std::u16string text = texts.Next(40, true);
        GbkEncoder encoder;
        std::string out;
        InPieces(
            text, random, [&](std::u16string_view piece) { encoder.encode(piece, out); },
            [&] { encoder.finish(out); });
        // The first comparison shows that the cuts do not matter, the second that the mapping
        // itself is right. Comparing with `ToGbkText` alone would miss an error common to both.
        ASSERT_EQ(out, ToGbkText(text));
        ASSERT_EQ(out, IcuCodePage936(text));
    }
}

// No callback is set here, so ICU's own substitution for unreadable bytes is the expected result.
std::u16string IcuFromCodePage936(std::string_view bytes) {
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-936", &error);
    std::u16string out(bytes.size() + 1, u'\0');
    const int32_t length = ucnv_toUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                         bytes.data(), static_cast<int32_t>(bytes.size()), &error);
    ucnv_close(converter);
    EXPECT_TRUE(U_SUCCESS(error)) << u_errorName(error);
    out.resize(static_cast<size_t>(length));
    return out;
}

TEST(CodecPieces, GbkDecoderCompletesDoubleByteCharactersCutByAPiece) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 300; ++i) {
        std::string bytes;
        // From 0 to 59 bytes, so the empty text comes up as well.
        for (int n = byte(random) % 60; n > 0; --n) {
            // Multiples of 3 are brought below 128: 129 becomes 1, while 200 stays a high byte.
            const int b = byte(random);
            bytes += static_cast<char>(b % 3 == 0 ? b % 128
                                                  : b);  // plenty of ASCII, lead and trail bytes
        }
        // A lead byte at the end of a piece has to wait for its trail byte in the next one;
        // `finish` deals with one left over at the end of the text.
        GbkDecoder decoder;
        std::u16string out;
        InPieces(
            bytes, random, [&](std::string_view piece) { decoder.decode(piece, out); },
            [&] { decoder.finish(out); });
        ASSERT_EQ(out, FromGbkText(bytes));
        ASSERT_EQ(out, IcuFromCodePage936(bytes));
    }
}

}  // namespace
}  // namespace marvessa
