/*
 * Decodes Base64 that arrives in pieces, as bytes or as UTF-16 units. Both feed overloads choose a
 * loop by policy and run read, which takes whole quads through lookup tables and falls back to one
 * character at a time around spaces, padding, foreign characters and cut groups. A cut group's
 * values, the padding count and the number of characters seen stay in the object between calls, so
 * pieces must come in order, and finish must follow the last one to write a short final group and
 * check the length.
 */
#include "encodings/Base64Reader.h"

#include "encodings/Base64Avx2.h"

#include <array>
#include <bit>
#include <cstring>

namespace marvessa {
namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlSafe[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Real values stop at 63, so this can never be mistaken for one.
constexpr uint8_t kNotInAlphabet = 0xFF;

// Every ASCII character's value in the standard alphabet, and with `url` in
// the URL-safe one as well.
constexpr std::array<uint8_t, 128> MakeValueTable(bool url) {
    std::array<uint8_t, 128> table{};
    for (auto& value : table) value = kNotInAlphabet;
    for (uint8_t value = 0; value < 64; ++value) {
        table[static_cast<unsigned char>(kStandard[value])] = value;
        // The alphabets differ only in their last two characters, so this adds '-' as 62 and '_'
        // as 63. A text may then mix both alphabets.
        if (url) table[static_cast<unsigned char>(kUrlSafe[value])] = value;
    }
    return table;
}

// A 32-bit word with `byte` as its byte number `index` in memory order.
constexpr uint32_t Placed(uint32_t byte, int index) {
    const int shift = std::endian::native == std::endian::little ? 8 * index : 8 * (3 - index);
    return byte << shift;
}
// A quad decodes to bytes 0 to 2 of the word, which leaves byte 3 free to carry the flag through
// the ORs.
constexpr uint32_t kNotAQuad = Placed(1, 3);

// For each place in a quad, every ASCII unit's bits already placed in the
// three bytes a quad gives, as a word stores them, or kNotAQuad: one OR of
// four loads decodes a quad, and one check finds a unit outside the alphabet.
using QuadTables = std::array<std::array<uint32_t, 128>, 4>;
constexpr QuadTables MakeQuadTables(const std::array<uint8_t, 128>& valueOf) {
    QuadTables tables{};
    for (size_t unit = 0; unit < 128; ++unit) {
        const uint32_t v = valueOf[unit];
        if (v == kNotInAlphabet) {
            for (auto& table : tables) table[unit] = kNotAQuad;
            continue;
        }
        // "TWFu" has the values 19, 22, 5 and 46. Byte 0 is 0x4C | 0x01 = 0x4D, byte 1 is 0x60 |
        // 0x01 = 0x61 and byte 2 is 0x40 | 0x2E = 0x6E, which is "Man".
        tables[0][unit] = Placed(v << 2, 0);
        tables[1][unit] = Placed(v >> 4, 0) | Placed((v & 0xF) << 4, 1);
        tables[2][unit] = Placed(v >> 2, 1) | Placed((v & 0x3) << 6, 2);
        tables[3][unit] = Placed(v, 2);
    }
    return tables;
}

struct Alphabet {
    std::array<uint8_t, 128> valueOf;
    QuadTables quad;
};
constexpr Alphabet MakeAlphabet(bool url) {
    const std::array<uint8_t, 128> values = MakeValueTable(url);
    return {values, MakeQuadTables(values)};
}
constexpr Alphabet kStandardOnly = MakeAlphabet(false);
constexpr Alphabet kEither = MakeAlphabet(true);

// Whether eight units from `p` are all ASCII.
bool EightAscii(const char16_t* p) {
    uint64_t units0, units1;
    std::memcpy(&units0, p, sizeof units0);
    std::memcpy(&units1, p + 4, sizeof units1);
    // The mask covers bits 7 to 15 of each unit, so one set bit in either word means a unit of 128
    // or more. The pattern is the same for all four units, so byte order does not matter.
    return ((units0 | units1) & 0xFF80FF80FF80FF80) == 0;
}
bool EightAscii(const unsigned char* p) {
    uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return (bytes & 0x8080808080808080) == 0;
}

bool IsAsciiSpace(unsigned unit) { return unit == ' ' || unit == '\t' || unit == '\r' || unit == '\n'; }

}  // namespace

// The first problem stays: nothing clears problem_, and read and finish both return at once when
// it is set.
void Base64Reader::fail(Problem problem, char16_t character, uint64_t position) {
    problem_ = problem;
    badCharacter_ = character;
    badPosition_ = position;
}

template <Base64Policy policy, class Unit>
unsigned char* Base64Reader::read(const Unit* const begin, const Unit* const end, unsigned char* b) {
    if (failed()) return b;
    constexpr bool strict = policy == Base64Policy::Strict;
    constexpr const Alphabet& alphabet = strict ? kEither : kStandardOnly;
    // Locals, which the byte stores cannot alias.
    uint32_t bits = bits_;
    int values = values_;
    int padding = padding_;
    const Unit* p = begin;
    while (p < end) {
        // Whole groups of four alphabet characters, the body of every line.
        if (values == 0 && padding == 0) {
#if MARVESSA_HAS_AVX2_PATH
            if constexpr (sizeof(Unit) == 1) {
                if (engine_ == VectorEngine::Avx2) p = DecodeBlocksAvx2(p, end, b);
            }
#endif
            for (; end - p >= 8; p += 8) {
                // This must come before the table loads, which have only 128 entries. Leaving the
                // loop is not a failure: the code below goes through the same units again and
                // decides on each.
                if (!EightAscii(p)) break;
                const uint32_t word0 = alphabet.quad[0][p[0]] | alphabet.quad[1][p[1]] |
                                       alphabet.quad[2][p[2]] | alphabet.quad[3][p[3]];
                const uint32_t word1 = alphabet.quad[0][p[4]] | alphabet.quad[1][p[5]] |
                                       alphabet.quad[2][p[6]] | alphabet.quad[3][p[7]];
                if ((word0 | word1) & kNotAQuad) break;
                // Each store writes four bytes of which three count. The spare byte of word0 lands
                // on b[3], so word1 has to be stored second to overwrite it. The spare byte of the
                // last store falls past the output, which is why mostBytesFor adds kOvershoot.
                std::memcpy(b, &word0, sizeof word0);
                std::memcpy(b + 3, &word1, sizeof word1);
                b += 6;
            }
            for (; end - p >= 4; p += 4) {
                if ((p[0] | p[1] | p[2] | p[3]) >= 128) break;
                const uint32_t word = alphabet.quad[0][p[0]] | alphabet.quad[1][p[1]] |
                                      alphabet.quad[2][p[2]] | alphabet.quad[3][p[3]];
                if (word & kNotAQuad) break;
                std::memcpy(b, &word, sizeof word);
                b += 3;
            }
            // The quad loops may have used up the piece, and the code below reads a unit without
            // checking again.
            if (p == end) break;
        }
        // The step past the unit comes first, so p - begin is already its place counted from 1.
        // With 10 characters in earlier pieces, the third of this one is reported as 13.
        const auto unit = static_cast<unsigned>(*p++);
        const uint8_t value = unit < 128 ? alphabet.valueOf[unit] : kNotInAlphabet;
        if (value == kNotInAlphabet) {
            // This skips "=" too, so padding stays 0 under SkipForeign and the quad loops remain
            // open after it.
            if constexpr (!strict) continue;
            if (IsAsciiSpace(unit)) continue;
            if (unit == '=') {
                ++padding;
                continue;
            }
            fail(Problem::BadCharacter, static_cast<char16_t>(unit), seen_ + static_cast<uint64_t>(p - begin));
            break;
        }
        // Only a character of the alphabet gets here, so "TQ= =" passes this point while "TQ==TQ"
        // fails at its fifth character.
        if (padding > 0) {
            fail(Problem::AfterPadding, static_cast<char16_t>(unit), seen_ + static_cast<uint64_t>(p - begin));
            break;
        }
        bits = bits << 6 | value;
        if (++values == 4) {
            b[0] = static_cast<unsigned char>(bits >> 16);
            b[1] = static_cast<unsigned char>(bits >> 8);
            b[2] = static_cast<unsigned char>(bits);
            b += 3;
            bits = 0;
            values = 0;
        }
    }
    seen_ += static_cast<uint64_t>(end - begin);
    bits_ = bits;
    values_ = values;
    padding_ = padding;
    return b;
}

// Each policy its own loop: the table and the strict checks are constants.
unsigned char* Base64Reader::feed(const unsigned char* in, size_t size, unsigned char* out) {
    return policy_ == Base64Policy::Strict ? read<Base64Policy::Strict>(in, in + size, out)
                                           : read<Base64Policy::SkipForeign>(in, in + size, out);
}

unsigned char* Base64Reader::feed(const char16_t* in, size_t size, unsigned char* out) {
    return policy_ == Base64Policy::Strict ? read<Base64Policy::Strict>(in, in + size, out)
                                           : read<Base64Policy::SkipForeign>(in, in + size, out);
}

unsigned char* Base64Reader::finish(unsigned char* out) {
    if (failed()) return out;
    // One value holds six bits, too few for a byte. Padding is optional, but when present it must
    // fill the group exactly: "TQ" and "TQ==" pass, while "TQ=" (2 + 1) and "TWFu=" (0 + 1) fail.
    if (policy_ == Base64Policy::Strict &&
        (values_ == 1 || padding_ > 2 || (padding_ > 0 && (values_ + padding_) % 4 != 0))) {
        fail(Problem::Length, 0, seen_);
        return out;
    }
    // Two values hold one whole byte, three hold two; the remaining bits are dropped.
    if (values_ >= 2) *out++ = static_cast<unsigned char>(bits_ >> (6 * values_ - 8));
    if (values_ == 3) *out++ = static_cast<unsigned char>(bits_ >> 2);
    bits_ = 0;
    values_ = 0;
    padding_ = 0;
    return out;
}

std::optional<std::string> DecodeBase64Strictly(std::string_view text) {
    Base64Reader reader(Base64Policy::Strict);
    // The two extra bytes are the room finish asks for beyond what feed may use.
    std::string bytes(Base64Reader::mostBytesFor(text.size()) + 2, '\0');
    auto* const begin = reinterpret_cast<unsigned char*>(bytes.data());
    unsigned char* end = reader.feed(reinterpret_cast<const unsigned char*>(text.data()), text.size(), begin);
    end = reader.finish(end);
    // One check after both calls is enough, because finish leaves a failure from feed in place.
    if (reader.failed()) return std::nullopt;
    bytes.resize(static_cast<size_t>(end - begin));
    return bytes;
}

}  // namespace marvessa
