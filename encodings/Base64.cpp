#include "encodings/Base64.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace marvessa {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kGroupsPerLine = 19;  // 76 characters
constexpr uint8_t kNotInAlphabet = 0xFF;

// The two characters of every 12-bit half of a group, so that a group of
// three bytes costs two loads and two stores.
struct CharacterPair {
    char16_t unit[2];
};

constexpr std::array<CharacterPair, 4096> MakePairTable() {
    std::array<CharacterPair, 4096> table{};
    for (size_t bits = 0; bits < table.size(); ++bits)
        table[bits] = {static_cast<char16_t>(kAlphabet[bits >> 6]),
                       static_cast<char16_t>(kAlphabet[bits & 0x3F])};
    return table;
}
constexpr std::array<CharacterPair, 4096> kPairs = MakePairTable();

constexpr std::array<uint8_t, 128> MakeValueTable() {
    std::array<uint8_t, 128> table{};
    for (auto& value : table) value = kNotInAlphabet;
    for (uint8_t value = 0; value < 64; ++value)
        table[static_cast<unsigned char>(kAlphabet[value])] = value;
    return table;
}
constexpr std::array<uint8_t, 128> kValueOf = MakeValueTable();

// A 32-bit word with `byte` as its byte number `index` in memory order.
constexpr uint32_t Placed(uint32_t byte, int index) {
    const int shift = std::endian::native == std::endian::little ? 8 * index : 8 * (3 - index);
    return byte << shift;
}
constexpr uint32_t kNotAQuad = Placed(1, 3);

// For each place in a quad, every ASCII unit's bits already placed in the
// three bytes a quad gives, as a word stores them, or kNotAQuad: one OR of
// four loads decodes a quad, and one check finds a unit outside the alphabet.
constexpr std::array<std::array<uint32_t, 128>, 4> MakeQuadTables() {
    std::array<std::array<uint32_t, 128>, 4> tables{};
    for (size_t unit = 0; unit < 128; ++unit) {
        const uint32_t v = kValueOf[unit];
        if (v == kNotInAlphabet) {
            for (auto& table : tables) table[unit] = kNotAQuad;
            continue;
        }
        tables[0][unit] = Placed(v << 2, 0);
        tables[1][unit] = Placed(v >> 4, 0) | Placed((v & 0xF) << 4, 1);
        tables[2][unit] = Placed(v >> 2, 1) | Placed((v & 0x3) << 6, 2);
        tables[3][unit] = Placed(v, 2);
    }
    return tables;
}
constexpr std::array<std::array<uint32_t, 128>, 4> kQuad = MakeQuadTables();

char16_t* WriteGroup(char16_t* out, uint32_t bits24) {
    std::memcpy(out, kPairs[bits24 >> 12].unit, sizeof(CharacterPair));
    std::memcpy(out + 2, kPairs[bits24 & 0xFFF].unit, sizeof(CharacterPair));
    return out + 4;
}

// Writes `groups` groups from `in`; the input goes on to `inEnd`, so that two
// groups can come from one 8-byte load while eight bytes remain.
char16_t* WriteGroups(char16_t* out, const unsigned char* in, size_t groups,
                      const unsigned char* inEnd) {
    for (; groups >= 2 && inEnd - in >= 8; groups -= 2, in += 6) {
        uint64_t word;
        std::memcpy(&word, in, sizeof word);
        if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
        out = WriteGroup(out, static_cast<uint32_t>(word >> 40));
        out = WriteGroup(out, static_cast<uint32_t>(word >> 16) & 0xFFFFFF);
    }
    for (; groups > 0; --groups, in += 3)
        out = WriteGroup(out, uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | in[2]);
    return out;
}

uint8_t ValueOf(char16_t unit) {
    return unit < 128 ? kValueOf[unit] : kNotInAlphabet;
}

}  // namespace

void Base64Encoder::feedUtf8(std::string_view bytes, std::u16string& out) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const inEnd = in + bytes.size();
    size_t size = bytes.size();
    if (heldSize_ + size < 3) {
        std::copy(in, in + size, held_ + heldSize_);
        heldSize_ += size;
        return;
    }
    size_t groups = (heldSize_ + size) / 3;
    const size_t breaks = (groupsInLine_ + groups) / kGroupsPerLine;
    const size_t start = out.size();
    out.resize(start + groups * 4 + breaks * 2);
    char16_t* p = out.data() + start;

    if (heldSize_ > 0) {
        unsigned char group[3];
        std::copy(held_, held_ + heldSize_, group);
        const size_t taken = 3 - heldSize_;
        std::copy(in, in + taken, group + heldSize_);
        in += taken;
        size -= taken;
        heldSize_ = 0;
        groups -= 1;
        p = WriteGroup(p, uint32_t{group[0]} << 16 | uint32_t{group[1]} << 8 | group[2]);
        if (++groupsInLine_ == kGroupsPerLine) {
            *p++ = u'\r';
            *p++ = u'\n';
            groupsInLine_ = 0;
        }
    }
    while (groups > 0) {
        const size_t inLine = std::min(kGroupsPerLine - groupsInLine_, groups);
        p = WriteGroups(p, in, inLine, inEnd);
        in += inLine * 3;
        size -= inLine * 3;
        groups -= inLine;
        groupsInLine_ += inLine;
        if (groupsInLine_ == kGroupsPerLine) {
            *p++ = u'\r';
            *p++ = u'\n';
            groupsInLine_ = 0;
        }
    }
    std::copy(in, in + size, held_);
    heldSize_ = size;
}

void Base64Encoder::finish(std::u16string& out) {
    if (heldSize_ > 0) {
        const uint32_t bits =
            uint32_t{held_[0]} << 16 | (heldSize_ == 2 ? uint32_t{held_[1]} << 8 : 0);
        char16_t group[4];
        WriteGroup(group, bits);
        group[3] = u'=';
        if (heldSize_ == 1) group[2] = u'=';
        out.append(group, 4);
    }
    heldSize_ = 0;
    groupsInLine_ = 0;
}

void Base64Decoder::feed(std::u16string_view units, std::u16string& out) {
    // Three bytes a quad, the quad the last piece cut included, and one byte
    // of room for the word the last quad is stored as. The buffer only grows,
    // so later pieces do not pay for filling it.
    const size_t mostBytes = units.size() / 4 * 3 + 4;
    if (bytes_.size() < mostBytes) bytes_.resize(mostBytes);
    auto* const begin = reinterpret_cast<unsigned char*>(bytes_.data());
    unsigned char* b = begin;
    const char16_t* p = units.data();
    const char16_t* const end = p + units.size();
    // Locals, which the byte stores cannot alias.
    uint32_t bits = bits_;
    int values = values_;
    while (p < end) {
        // Whole groups of four alphabet characters, the body of every line.
        if (values == 0) {
            for (; end - p >= 8; p += 8) {
                uint64_t units0, units1;  // four units each, all ASCII?
                std::memcpy(&units0, p, sizeof units0);
                std::memcpy(&units1, p + 4, sizeof units1);
                if ((units0 | units1) & 0xFF80FF80FF80FF80) break;
                const uint32_t word0 =
                    kQuad[0][p[0]] | kQuad[1][p[1]] | kQuad[2][p[2]] | kQuad[3][p[3]];
                const uint32_t word1 =
                    kQuad[0][p[4]] | kQuad[1][p[5]] | kQuad[2][p[6]] | kQuad[3][p[7]];
                if ((word0 | word1) & kNotAQuad) break;
                std::memcpy(b, &word0, sizeof word0);
                std::memcpy(b + 3, &word1, sizeof word1);
                b += 6;
            }
            for (; end - p >= 4; p += 4) {
                if ((p[0] | p[1] | p[2] | p[3]) >= 128) break;
                const uint32_t word =
                    kQuad[0][p[0]] | kQuad[1][p[1]] | kQuad[2][p[2]] | kQuad[3][p[3]];
                if (word & kNotAQuad) break;
                std::memcpy(b, &word, sizeof word);
                b += 3;
            }
            if (p == end) break;
        }
        const uint8_t value = ValueOf(*p++);
        if (value == kNotInAlphabet) continue;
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
    bits_ = bits;
    values_ = values;
    utf8_.decode({bytes_.data(), static_cast<size_t>(b - begin)}, out);
}

void Base64Decoder::finish(std::u16string& out) {
    // Two values hold one whole byte, three hold two; the remaining bits are dropped.
    char bytes[2];
    size_t count = 0;
    if (values_ >= 2) bytes[count++] = static_cast<char>(bits_ >> (6 * values_ - 8));
    if (values_ == 3) bytes[count++] = static_cast<char>(bits_ >> 2);
    bits_ = 0;
    values_ = 0;
    utf8_.decode({bytes, count}, out);
    utf8_.finish(out);
}

std::u16string Base64EncodeText(std::u16string_view text) {
    Base64Encoder encoder;
    return TransformWhole(encoder, text);
}

std::u16string Base64DecodeText(std::u16string_view text) {
    Base64Decoder decoder;
    return TransformWhole(decoder, text);
}

}  // namespace marvessa
