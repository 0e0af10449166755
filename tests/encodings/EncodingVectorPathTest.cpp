// The encoders' and decoders' output as UTF-8 bytes, the command line's path,
// on the portable and the AVX2 path: against OpenSSL's Base64 and a plain
// printf of each byte, over every length around the vector blocks and lines,
// in pieces cut anywhere.
#include "common/Errors.h"
#include "common/Utf8.h"
#include "encodings/Base64.h"
#include "encodings/BinaryText.h"
#include "encodings/Utf8PercentEscape.h"
#include "tests/encodings/RandomText.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/VectorEngines.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace marvessa {
namespace {

using testing_support::RandomText;

std::vector<size_t> RandomCuts(std::mt19937& random, size_t size) {
    std::vector<size_t> cuts;
    for (size_t n = random() % 6; n > 0; --n) cuts.push_back(random() % (size + 1));
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

// The transform's byte output for `input` fed in the pieces `cuts` make.
std::string BytesOut(TextTransform& transform, std::string_view input,
                     const std::vector<size_t>& cuts = {}) {
    std::string out;
    const auto write = [&](size_t room, auto&& produce) {
        const size_t start = out.size();
        out.resize(start + room);
        char* const end = produce(out.data() + start);
        EXPECT_LE(end, out.data() + out.size());
        out.resize(static_cast<size_t>(end - out.data()));
    };
    size_t start = 0;
    std::vector<size_t> all = cuts;
    all.push_back(input.size());
    for (const size_t cut : all) {
        const std::string_view piece = input.substr(start, cut - start);
        write(transform.mostUtf8BytesFor(piece.size()),
              [&](char* p) { return transform.feedUtf8Bytes(piece, p); });
        start = cut;
    }
    write(transform.mostUtf8BytesFor(0), [&](char* p) { return transform.finishUtf8Bytes(p); });
    return out;
}

// OpenSSL's unwrapped Base64, broken into our lines: a break after every 76
// characters of complete groups, none after the padded final group.
std::string OpenSslBase64Lines(std::string_view bytes) {
    std::string plain(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(plain.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    plain.resize(static_cast<size_t>(length));
    const size_t completeChars = bytes.size() / 3 * 4;
    std::string wrapped;
    size_t pos = 0;
    for (; pos + 76 <= completeChars; pos += 76) wrapped += plain.substr(pos, 76) + "\r\n";
    return wrapped + plain.substr(pos);
}

std::string PrintfEscapes(std::string_view bytes) {
    std::string out;
    char triple[4];
    for (const unsigned char byte : bytes) {
        std::snprintf(triple, sizeof triple, "%%%02X", byte);
        out += triple;
    }
    return out;
}

// Lengths 0 to 400 (every place in a line and in a vector block) and some
// more around a few whole lines.
std::vector<size_t> Lengths() {
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 400; ++n) lengths.push_back(n);
    for (const size_t lines : {20, 57})
        for (size_t n = lines * 57 - 4; n <= lines * 57 + 4; ++n) lengths.push_back(n);
    return lengths;
}

class Base64Paths : public testing::VectorEngines {};
MARVESSA_INSTANTIATE_FOR_VECTOR_ENGINES(Base64Paths);

TEST_P(Base64Paths, EncodesBytesAsOpenSslDoesInPiecesOfAnySize) {
    std::mt19937 random(4648);
    for (const size_t length : Lengths()) {
        const std::string bytes = testing::RandomBytes(random, length);
        const std::string expected = OpenSslBase64Lines(bytes);
        Base64Encoder whole(GetParam());
        ASSERT_EQ(BytesOut(whole, bytes), expected) << length;
        Base64Encoder cut(GetParam());
        ASSERT_EQ(BytesOut(cut, bytes, RandomCuts(random, length)), expected) << length;
    }
}

TEST_P(Base64Paths, DecodesOpenSslsBase64BackInPiecesOfAnySize) {
    RandomText random(1421);
    std::mt19937 cuts(1421);
    for (const size_t length : Lengths()) {
        // Well-formed UTF-8 of about `length` bytes.
        std::string text = EncodeUtf8(random.Next(length));
        const std::string base64 = OpenSslBase64Lines(text);
        Base64Decoder whole(GetParam());
        ASSERT_EQ(BytesOut(whole, base64), text) << base64;
        Base64Decoder cut(GetParam());
        ASSERT_EQ(BytesOut(cut, base64, RandomCuts(cuts, base64.size())), text) << base64;
    }
}

// Characters outside the alphabet anywhere (other line breaks, "=", Chinese)
// are skipped on every path: the byte output is the UTF-8 of what the
// portable UTF-16 path gives.
TEST_P(Base64Paths, SkipsWhatIsOutsideTheAlphabetAsTheUnitPathDoes) {
    std::mt19937 random(2045);
    RandomText texts(2045);
    const std::string junk[] = {"\n", "\r\n", " ", "=", "-", "\xE4\xB8\xAD", "\xC3\xA9"};
    for (int round = 0; round < 500; ++round) {
        const std::string text = EncodeUtf8(texts.Next(200));
        std::string base64 = OpenSslBase64Lines(text);
        // Dropped in from the back, so that none lands inside another.
        std::vector<size_t> places = RandomCuts(random, base64.size());
        std::reverse(places.begin(), places.end());
        for (const size_t place : places)
            base64.insert(place, junk[random() % std::size(junk)]);
        Base64Decoder reference(VectorEngine::Portable);
        std::u16string units;
        reference.feed(DecodeUtf8(base64, Utf8Policy::Strict), units);
        reference.finish(units);
        ASSERT_EQ(EncodeUtf8(units), text) << base64;
        Base64Decoder decoder(GetParam());
        ASSERT_EQ(BytesOut(decoder, base64, RandomCuts(random, base64.size())), text) << base64;
    }
}

TEST_P(Base64Paths, RejectsDecodedBytesThatAreNotUtf8) {
    // 1tA= is GBK, gA== a lone trail, 7aCA a surrogate; then a lead the end cuts off.
    std::string longLine(64, 'A');
    for (const std::string& base64 : {std::string("1tA="), std::string("gA=="),
                                      std::string("7aCA"), longLine + "5Lg="}) {
        Base64Decoder decoder(GetParam());
        try {
            BytesOut(decoder, base64);
            ADD_FAILURE() << base64;
        } catch (const EncodingError& error) {
            EXPECT_EQ(error.message(), kNoMappingMessage);
        }
    }
}

// The one-line Base64 of ciphertexts, written as bytes in pieces: OpenSSL's
// Base64, and for Base64URL the same with its two characters swapped and
// no padding.
TEST_P(Base64Paths, WritesOneLineBase64AsOpenSslDoesInPiecesOfAnySize) {
    std::mt19937 random(4649);
    for (const size_t length : Lengths()) {
        const std::string bytes = testing::RandomBytes(random, length);
        std::string expected(4 * ((length + 2) / 3) + 1, '\0');
        expected.resize(static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()),
                                                            reinterpret_cast<const unsigned char*>(bytes.data()),
                                                            static_cast<int>(length))));
        std::string url = expected;
        std::replace(url.begin(), url.end(), '+', '-');
        std::replace(url.begin(), url.end(), '/', '_');
        url.erase(std::remove(url.begin(), url.end(), '='), url.end());
        for (const auto& [format, want] : {std::pair{BinaryTextFormat::Base64, expected},
                                           std::pair{BinaryTextFormat::Base64Url, url}}) {
            BinaryTextEncoder encoder(format, GetParam());
            std::string out;
            size_t start = 0;
            std::vector<size_t> cuts = RandomCuts(random, length);
            cuts.push_back(length);
            for (const size_t cut : cuts) {
                const std::string_view piece = std::string_view(bytes).substr(start, cut - start);
                const size_t at = out.size(), room = encoder.mostCharsFor(piece.size());
                out.resize(at + room);
                const char* end = encoder.encode(piece, out.data() + at);
                ASSERT_LE(end, out.data() + at + room);
                out.resize(static_cast<size_t>(end - out.data()));
                start = cut;
            }
            const size_t at = out.size(), room = encoder.mostCharsFor(0);
            out.resize(at + room);
            const char* end = encoder.finish(out.data() + at);
            ASSERT_LE(end, out.data() + at + room);
            out.resize(static_cast<size_t>(end - out.data()));
            ASSERT_EQ(out, want) << length;
        }
    }
}

// The bytes back from OpenSSL's Base64 (one line, in lines of 64 as
// `openssl enc -a` writes, and in the URL alphabet), read in pieces; a
// stray character gives the portable path's message, position included.
TEST_P(Base64Paths, ReadsOpenSslsBase64BackAsBytesInPiecesOfAnySize) {
    std::mt19937 random(4650);
    const auto decode = [&](VectorEngine engine, std::string_view text, const std::vector<size_t>& cuts) {
        BinaryTextDecoder decoder(BinaryTextInput::Base64, "the text", engine);
        std::string bytes;
        try {
            size_t start = 0;
            for (const size_t cut : cuts) {
                decoder.decode(text.substr(start, cut - start), bytes);
                start = cut;
            }
            decoder.decode(text.substr(start), bytes);
            decoder.finish(bytes);
        } catch (const OperationError& error) {
            return "error " + EncodeUtf8(error.message());
        }
        return bytes;
    };
    for (const size_t length : Lengths()) {
        const std::string bytes = testing::RandomBytes(random, length);
        std::string line(4 * ((length + 2) / 3) + 1, '\0');
        line.resize(static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(line.data()),
                                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                                        static_cast<int>(length))));
        std::string lines;
        for (size_t at = 0; at < line.size(); at += 64) lines += line.substr(at, 64) + "\n";
        std::string url = line;
        std::replace(url.begin(), url.end(), '+', '-');
        std::replace(url.begin(), url.end(), '/', '_');
        for (const std::string& text : {line, lines, url}) {
            ASSERT_EQ(decode(GetParam(), text, RandomCuts(random, text.size())), bytes) << text;
            std::string stray = text;
            stray.insert(random() % (stray.size() + 1), 1, '*');
            ASSERT_EQ(decode(GetParam(), stray, RandomCuts(random, stray.size())),
                      decode(VectorEngine::Portable, stray, {}))
                << stray;
        }
    }
}

class Utf8EscapePaths : public testing::VectorEngines {};
MARVESSA_INSTANTIATE_FOR_VECTOR_ENGINES(Utf8EscapePaths);

TEST_P(Utf8EscapePaths, EscapesEveryByteAsPrintfDoesInPiecesOfAnySize) {
    std::mt19937 random(3986);
    for (const size_t length : Lengths()) {
        const std::string bytes = testing::RandomBytes(random, length);
        const std::string expected = PrintfEscapes(bytes);
        Utf8PercentEscaper whole(GetParam());
        ASSERT_EQ(BytesOut(whole, bytes), expected) << length;
        Utf8PercentEscaper cut(GetParam());
        ASSERT_EQ(BytesOut(cut, bytes, RandomCuts(random, length)), expected) << length;
    }
}

}  // namespace
}  // namespace marvessa
