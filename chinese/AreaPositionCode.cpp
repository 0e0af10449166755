#include "chinese/AreaPositionCode.h"

#include "common/Ansi.h"
#include "common/IntegerReading.h"

namespace marvessa {
namespace {

void AppendDecimal(std::u16string& out, int value) {
    if (value < 0) {
        out += u'-';
        value = -value;
    }
    const std::string digits = std::to_string(value);
    out.append(digits.begin(), digits.end());
}

void AppendAreaPositionCode(std::u16string& out, std::string_view ansiBytes) {
    const auto byteAt = [&](size_t i) {
        return i < ansiBytes.size() ? static_cast<unsigned char>(ansiBytes[i]) : 0;
    };
    const int area = byteAt(0) - 160;
    const int position = byteAt(1) - 160;
    AppendDecimal(out, area);
    if (position >= 0 && position <= 9) out += u'0';
    AppendDecimal(out, position);
}

}  // namespace

std::u16string AreaPositionCodeOf(std::string_view ansiBytes) {
    std::u16string code;
    AppendAreaPositionCode(code, ansiBytes);
    return code;
}

std::u16string CharacterOfAreaPositionCode(uint16_t code) {
    const int area = code / 100;
    const int position = code % 100;
    const char bytes[2] = {static_cast<char>((area + 160) % 256),
                           static_cast<char>((position + 160) % 256)};
    return FromAnsiText(std::string_view(bytes, 2));
}

// The whole text is converted, however long: the 255-unit working copy of the
// original design was a fixed buffer, and a longer paste must neither overrun
// nor be cut silently.
std::u16string AreaPositionCodesOfText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size() * 8);
    for (const char16_t unit : text) {
        out += unit;
        out += u'(';
        AppendAreaPositionCode(out, AnsiBytesOfUnit(unit));
        out += u')';
    }
    return out;
}

std::u16string AreaPositionCharacterOfText(std::u16string_view codeText) {
    const int32_t value = ReadInteger(codeText);
    return CharacterOfAreaPositionCode(static_cast<uint16_t>(static_cast<uint32_t>(value)));
}

}  // namespace marvessa
