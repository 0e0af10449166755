#include "common/Errors.h"
#include "encodings/Utf8Validator.h"
#include "tests/support/VectorEngines.h"

#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>

namespace marvessa {
namespace {

// ICU's reading of the bytes, one code point at a time.
bool IcuFindsWellFormed(std::string_view bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const int32_t length = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(data, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

// The validator's verdict with the bytes cut at `cuts` (ascending).
bool ValidatorFindsWellFormed(VectorEngine engine, std::string_view bytes,
                              const std::vector<size_t>& cuts = {}) {
    Utf8Validator validator(engine);
    try {
        size_t start = 0;
        for (const size_t cut : cuts) {
            validator.check(bytes.substr(start, cut - start));
            start = cut;
        }
        validator.check(bytes.substr(start));
        validator.finish();
        return true;
    } catch (const EncodingError& error) {
        EXPECT_EQ(error.message(), kNoMappingMessage);
        return false;
    }
}

class Utf8ValidatorPaths : public testing::VectorEngines {};
MARVESSA_INSTANTIATE_FOR_VECTOR_ENGINES(Utf8ValidatorPaths);

// Every sequence of one to four bytes with interesting values, at every
// place around the boundary of a 32-byte block, between Chinese text (so
// that the vector path takes its non-ASCII route) or ASCII.
TEST_P(Utf8ValidatorPaths, AgreesWithIcuOnEveryShortSequenceAtEveryPlace) {
    const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                   0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE,
                                   0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xF8, 0xFF};
    std::vector<std::string> sequences;
    for (const unsigned char a : edges) {
        sequences.push_back(std::string(1, static_cast<char>(a)));
        for (const unsigned char b : edges) {
            sequences.push_back({static_cast<char>(a), static_cast<char>(b)});
            if (a < 0xE0) continue;
            for (const unsigned char c : {0x41, 0x80, 0xBF}) {
                sequences.push_back({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
                if (a >= 0xF0)
                    for (const unsigned char d : {0x41, 0x80, 0xBF})
                        sequences.push_back({static_cast<char>(a), static_cast<char>(b),
                                             static_cast<char>(c), static_cast<char>(d)});
            }
        }
    }
    const std::string chinese = "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE7\xAC\xA6";
    for (const std::string& around : {std::string(12, 'a'), chinese}) {
        std::string lead;
        while (lead.size() < 32) lead += around;
        for (const std::string& sequence : sequences) {
            for (size_t place = 26; place <= 32; ++place) {
                const std::string bytes = lead.substr(0, place) + sequence + around + around;
                ASSERT_EQ(ValidatorFindsWellFormed(GetParam(), bytes), IcuFindsWellFormed(bytes))
                    << ::testing::PrintToString(bytes) << " at " << place;
                // The same sequence at the very end of the input.
                const std::string atEnd = lead.substr(0, place) + sequence;
                ASSERT_EQ(ValidatorFindsWellFormed(GetParam(), atEnd), IcuFindsWellFormed(atEnd))
                    << ::testing::PrintToString(atEnd);
            }
        }
    }
}

// Random texts of all kinds of characters, some with one byte changed, cut
// anywhere: the verdict is ICU's, whatever the cuts.
TEST_P(Utf8ValidatorPaths, AgreesWithIcuOnRandomTextCutAnywhere) {
    std::mt19937 random(3629);
    const std::string pieces[] = {"a", "\n", "\xC3\xA9", "\xE4\xB8\xAD", "\xEF\xBF\xBD",
                                  "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "0123456789abcdef"};
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        const size_t length = random() % 300;
        while (bytes.size() < length) bytes += pieces[random() % std::size(pieces)];
        if (round % 2 == 1 && !bytes.empty())
            bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        std::vector<size_t> cuts;
        for (size_t n = random() % 5; n > 0; --n) cuts.push_back(random() % (bytes.size() + 1));
        std::sort(cuts.begin(), cuts.end());
        ASSERT_EQ(ValidatorFindsWellFormed(GetParam(), bytes, cuts), IcuFindsWellFormed(bytes))
            << ::testing::PrintToString(bytes);
    }
}

// Whether some bytes after `prefix` make it well-formed: ICU's verdict on the
// prefix with each way of finishing a sequence left open.
bool IcuFindsViablePrefix(std::string_view prefix) {
    if (IcuFindsWellFormed(prefix)) return true;
    for (size_t extra = 1; extra <= 3; ++extra)
        for (const char second : {'\x80', '\x90', '\xA0'})
            if (IcuFindsWellFormed(std::string(prefix) + second + std::string(extra - 1, '\x80'))) return true;
    return false;
}

// A caller passes on what check() accepted, so an ill-formed byte must be
// reported by the check() that brings it; only a sequence the piece leaves
// open may wait for the next one.
TEST_P(Utf8ValidatorPaths, ReportsAnIllFormedByteInThePieceThatBringsIt) {
    std::mt19937 random(4751);
    const std::string pieces[] = {"a", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "0123456789abcdef"};
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        const size_t length = random() % 200;
        while (bytes.size() < length) bytes += pieces[random() % std::size(pieces)];
        if (!bytes.empty()) bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        std::vector<size_t> cuts;
        for (size_t n = random() % 4; n > 0; --n) cuts.push_back(random() % (bytes.size() + 1));
        cuts.push_back(bytes.size());
        std::sort(cuts.begin(), cuts.end());
        Utf8Validator validator(GetParam());
        size_t start = 0;
        for (const size_t cut : cuts) {
            try {
                validator.check(std::string_view(bytes).substr(start, cut - start));
            } catch (const EncodingError&) {
                break;
            }
            ASSERT_TRUE(IcuFindsViablePrefix(std::string_view(bytes).substr(0, cut)))
                << ::testing::PrintToString(bytes) << " accepted up to " << cut;
            start = cut;
        }
    }
}

TEST_P(Utf8ValidatorPaths, ASequenceCutOffAtTheEndIsIllFormed) {
    for (const std::string_view bytes : {"\xE4", "\xE4\xB8", "abc\xF0\x9F\x98", "\xC3"}) {
        EXPECT_FALSE(ValidatorFindsWellFormed(GetParam(), bytes));
        // Cut byte by byte, the end still cuts it off.
        std::vector<size_t> cuts;
        for (size_t i = 1; i < bytes.size(); ++i) cuts.push_back(i);
        EXPECT_FALSE(ValidatorFindsWellFormed(GetParam(), bytes, cuts));
    }
    EXPECT_TRUE(ValidatorFindsWellFormed(GetParam(), ""));
}

}  // namespace
}  // namespace marvessa
