#include "encodings/Base64.h"

#include <algorithm>
#include <array>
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

char16_t* WriteGroup(char16_t* out, uint32_t bits24) {
    std::memcpy(out, kPairs[bits24 >> 12].unit, sizeof(CharacterPair));
    std::memcpy(out + 2, kPairs[bits24 & 0xFFF].unit, sizeof(CharacterPair));
    return out + 4;
}

char16_t* WriteGroups(char16_t* out, const unsigned char* in, size_t groups) {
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
        p = WriteGroups(p, group, 1);
        if (++groupsInLine_ == kGroupsPerLine) {
            *p++ = u'\r';
            *p++ = u'\n';
            groupsInLine_ = 0;
        }
    }
    while (groups > 0) {
        const size_t inLine = std::min(kGroupsPerLine - groupsInLine_, groups);
        p = WriteGroups(p, in, inLine);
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
    bytes_.resize(units.size() / 4 * 3 + 3);
    auto* const begin = reinterpret_cast<unsigned char*>(bytes_.data());
    unsigned char* b = begin;
    const char16_t* p = units.data();
    const char16_t* const end = p + units.size();
    while (p < end) {
        // Whole groups of four alphabet characters, the body of every line.
        if (values_ == 0) {
            for (; end - p >= 4; p += 4) {
                if ((p[0] | p[1] | p[2] | p[3]) >= 128) break;
                const uint8_t v0 = kValueOf[p[0]], v1 = kValueOf[p[1]];
                const uint8_t v2 = kValueOf[p[2]], v3 = kValueOf[p[3]];
                if ((v0 | v1 | v2 | v3) & 0xC0) break;  // kNotInAlphabet among them
                const uint32_t bits =
                    uint32_t{v0} << 18 | uint32_t{v1} << 12 | uint32_t{v2} << 6 | v3;
                b[0] = static_cast<unsigned char>(bits >> 16);
                b[1] = static_cast<unsigned char>(bits >> 8);
                b[2] = static_cast<unsigned char>(bits);
                b += 3;
            }
            if (p == end) break;
        }
        const uint8_t value = ValueOf(*p++);
        if (value == kNotInAlphabet) continue;
        bits_ = bits_ << 6 | value;
        if (++values_ == 4) {
            b[0] = static_cast<unsigned char>(bits_ >> 16);
            b[1] = static_cast<unsigned char>(bits_ >> 8);
            b[2] = static_cast<unsigned char>(bits_);
            b += 3;
            bits_ = 0;
            values_ = 0;
        }
    }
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
