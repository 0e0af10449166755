#include "encodings/Base64.h"

#include "common/Utf8.h"

#include <array>
#include <cstdint>

namespace marvessa {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kGroupsPerLine = 19;  // 76 characters
constexpr uint8_t kNotInAlphabet = 0xFF;

constexpr std::array<uint8_t, 128> MakeValueTable() {
    std::array<uint8_t, 128> table{};
    for (auto& value : table) value = kNotInAlphabet;
    for (uint8_t value = 0; value < 64; ++value)
        table[static_cast<unsigned char>(kAlphabet[value])] = value;
    return table;
}
constexpr std::array<uint8_t, 128> kValueOf = MakeValueTable();

char16_t Digit(uint32_t bits) {
    return static_cast<char16_t>(kAlphabet[bits & 0x3F]);
}

char16_t* WriteGroup(char16_t* out, uint32_t bits24) {
    out[0] = Digit(bits24 >> 18);
    out[1] = Digit(bits24 >> 12);
    out[2] = Digit(bits24 >> 6);
    out[3] = Digit(bits24);
    return out + 4;
}

}  // namespace

std::u16string Base64EncodeText(std::u16string_view text) {
    const std::string bytes = EncodeUtf8(text);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t groups = bytes.size() / 3;
    const size_t leftover = bytes.size() % 3;

    std::u16string encoded(groups * 4 + (groups / kGroupsPerLine) * 2 + (leftover ? 4 : 0), u'\0');
    char16_t* out = encoded.data();
    size_t inLine = 0;
    for (size_t group = 0; group < groups; ++group, in += 3) {
        out = WriteGroup(out, uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | in[2]);
        if (++inLine == kGroupsPerLine) {
            *out++ = u'\r';
            *out++ = u'\n';
            inLine = 0;
        }
    }
    if (leftover) {
        const uint32_t bits = uint32_t{in[0]} << 16 | (leftover == 2 ? uint32_t{in[1]} << 8 : 0);
        out = WriteGroup(out, bits);
        out[-1] = u'=';
        if (leftover == 1) out[-2] = u'=';
    }
    return encoded;
}

std::u16string Base64DecodeText(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    uint32_t bits = 0;
    int values = 0;
    for (const char16_t unit : text) {
        const uint8_t value = unit < 128 ? kValueOf[unit] : kNotInAlphabet;
        if (value == kNotInAlphabet) continue;
        bits = bits << 6 | value;
        if (++values == 4) {
            bytes += static_cast<char>(bits >> 16);
            bytes += static_cast<char>(bits >> 8);
            bytes += static_cast<char>(bits);
            bits = 0;
            values = 0;
        }
    }
    // Two values hold one whole byte, three hold two; the remaining bits are dropped.
    if (values >= 2) bytes += static_cast<char>(bits >> (6 * values - 8));
    if (values == 3) bytes += static_cast<char>(bits >> 2);
    return DecodeUtf8(bytes, Utf8Policy::Strict);
}

}  // namespace marvessa
