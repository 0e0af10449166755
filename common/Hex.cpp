#include "common/Hex.h"

namespace marvessa {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

template <typename String>
String ToHex(std::string_view bytes) {
    String out;
    out.resize(bytes.size() * 2);
    size_t i = 0;
    for (unsigned char byte : bytes) {
        out[i++] = static_cast<typename String::value_type>(kDigits[byte >> 4]);
        out[i++] = static_cast<typename String::value_type>(kDigits[byte & 0x0F]);
    }
    return out;
}

}  // namespace

std::string BytesToHex(std::string_view bytes) {
    return ToHex<std::string>(bytes);
}

std::u16string BytesToHexText(std::string_view bytes) {
    return ToHex<std::u16string>(bytes);
}

int HexDigitValueOrNone(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    return -1;
}

}  // namespace marvessa
