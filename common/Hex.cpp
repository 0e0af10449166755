#include "common/Hex.h"

namespace marvessa {
namespace {

// Both digits of every byte value, so each byte costs one load and one store.
constexpr std::array<char, 512> MakePairTable() {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<char, 512> table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[2 * byte] = kDigits[byte >> 4];
        table[2 * byte + 1] = kDigits[byte & 0x0F];
    }
    return table;
}
constexpr std::array<char, 512> kPairs = MakePairTable();

template <typename String>
void AppendHexTo(std::string_view bytes, String& out) {
    const size_t start = out.size();
    out.resize(start + bytes.size() * 2);
    auto* p = out.data() + start;
    for (unsigned char byte : bytes) {
        *p++ = static_cast<typename String::value_type>(kPairs[2 * byte]);
        *p++ = static_cast<typename String::value_type>(kPairs[2 * byte + 1]);
    }
}

}  // namespace

void AppendHex(std::string_view bytes, std::u16string& out) {
    AppendHexTo(bytes, out);
}

void AppendHex(std::string_view bytes, std::string& out) {
    AppendHexTo(bytes, out);
}

std::string BytesToHex(std::string_view bytes) {
    std::string out;
    AppendHex(bytes, out);
    return out;
}

std::u16string BytesToHexText(std::string_view bytes) {
    std::u16string out;
    AppendHex(bytes, out);
    return out;
}

void AppendPercentHex(unsigned char byte, std::u16string& out) {
    const char16_t escape[3] = {u'%', static_cast<char16_t>(kPairs[2 * byte]),
                                static_cast<char16_t>(kPairs[2 * byte + 1])};
    out.append(escape, 3);
}

}  // namespace marvessa
