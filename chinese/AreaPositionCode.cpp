/*
 * Converts between characters and area-position codes by arithmetic on code page 936 bytes: a byte
 * less 160 gives a number, and adding 160 back modulo 256 gives the byte. The writing helpers fill
 * a caller's buffer and return the new end, so the same routine serves a single code on the stack
 * and a transform's long output.
 */
#include "chinese/AreaPositionCode.h"

#include "common/Errors.h"

#include "encodings/Gbk.h"
#include "common/IntegerReading.h"

namespace marvessa {
namespace {

// The longest written code, "-160-160", with the unit and its parentheses.
constexpr size_t kLongestEntry = 11;

// Writes a number of -160..95 in decimal; answers the end.
char16_t* WriteDecimal(char16_t* to, int value) {
    if (value < 0) {
        *to++ = u'-';
        value = -value;
    }
    if (value >= 100) *to++ = static_cast<char16_t>(u'0' + value / 100);
    if (value >= 10) *to++ = static_cast<char16_t>(u'0' + value / 10 % 10);
    *to++ = static_cast<char16_t>(u'0' + value % 10);
    return to;
}

char16_t* WriteAreaPositionCode(char16_t* to, std::string_view ansiBytes) {
    const auto byteAt = [&](size_t i) {
        // The cast keeps bytes from 0x80 up positive: 0xB0 counts as 176 and gives area 16, where
        // a signed char would give -240.
        return i < ansiBytes.size() ? static_cast<unsigned char>(ansiBytes[i]) : 0;
    };
    const int area = byteAt(0) - 160;
    const int position = byteAt(1) - 160;
    to = WriteDecimal(to, area);
    if (position >= 0 && position <= 9) *to++ = u'0';
    return WriteDecimal(to, position);
}

}  // namespace

std::u16string AreaPositionCodeOf(std::string_view ansiBytes) {
    char16_t code[kLongestEntry];
    return std::u16string(code, WriteAreaPositionCode(code, ansiBytes));
}

std::u16string CharacterOfAreaPositionCode(uint16_t code) {
    const int area = code / 100;
    const int position = code % 100;
    // 1601 splits into 16 and 1, giving 176 and 161, the bytes B0 A1; 65535 splits into 655 and
    // 35, and 815 wraps to 47.
    const char bytes[2] = {static_cast<char>((area + 160) % 256),
                           static_cast<char>((position + 160) % 256)};
    return FromGbkText(std::string_view(bytes, 2));
}

// The whole text is converted, however long: the 255-unit working copy of the
// original design was a fixed buffer, and a longer paste must neither overrun
// nor be cut silently.
void AreaPositionCodesTransform::feed(std::u16string_view units, std::u16string& out) {
    const size_t start = out.size();
    // Room for the longest entry per unit is made before the pointers are taken, so no
    // reallocation can invalidate them; the last resize drops the unused tail.
    out.resize(start + units.size() * kLongestEntry);
    char16_t* const begin = out.data() + start;
    char16_t* to = begin;
    for (const char16_t unit : units) {
        *to++ = unit;
        *to++ = u'(';
        to = WriteAreaPositionCode(to, GbkBytesOfUnit(unit));
        *to++ = u')';
    }
    out.resize(start + static_cast<size_t>(to - begin));
}

std::u16string AreaPositionCodesOfText(std::u16string_view text) {
    AreaPositionCodesTransform transform;
    return TransformWhole(transform, text);
}

std::u16string AreaPositionCharacterOfText(std::u16string_view codeText) {
    const int32_t value = ReadInteger(codeText);
    // 67137 is 65536 + 1601 and so names the same character as 1601.
    return CharacterOfAreaPositionCode(static_cast<uint16_t>(static_cast<uint32_t>(value)));
}

AreaPositionCharacterLinesTransform::AreaPositionCharacterLinesTransform()
    : LineByLineTransform(
          [](std::u16string_view line) { return line.empty() ? std::u16string() : AreaPositionCharacterOfText(line); },
          kLongestLine,
          [](std::u16string_view start) { throw ConversionError(NotAnIntegerMessage(std::u16string(start) + u"…")); }) {}

}  // namespace marvessa
