#include "encodings/UnicodeEscape.h"

#include "common/Errors.h"
#include "common/Hex.h"
#include "encodings/PercentTriples.h"

#include <algorithm>
#include <array>
#include <utility>

namespace marvessa {
namespace {

using encodings_detail::Units4;

constexpr size_t kEscapeDigits = 4;
constexpr size_t kEscapeLength = 2 + kEscapeDigits;  // "\u4e2d"

// The eight short escapes: a character and the letter after its backslash.
constexpr std::array<std::pair<char16_t, char16_t>, 8> kShortEscapes = {{
    {u'\b', u'b'},
    {u'\t', u't'},
    {u'\n', u'n'},
    {u'\f', u'f'},
    {u'\r', u'r'},
    {u'"', u'"'},
    {u'/', u'/'},
    {u'\\', u'\\'},
}};

// The letter after the backslash for a character with a short escape, or 0.
constexpr char16_t ShortEscapeOf(char16_t unit) {
    for (const auto& [character, letter] : kShortEscapes)
        if (character == unit) return letter;
    return 0;
}

// The character a short escape stands for; U+0000 for one that is not known.
constexpr char16_t UnitOfShortEscape(char16_t letter) {
    for (const auto& [character, escapeLetter] : kShortEscapes)
        if (escapeLetter == letter) return character;
    return 0;
}

// What every unit up to U+00FF is written as, with its length in the fourth unit.
constexpr std::array<Units4, 256> MakeLatin1Table() {
    std::array<Units4, 256> table{};
    for (char16_t unit = 0; unit < 256; ++unit) {
        if (const char16_t letter = ShortEscapeOf(unit))
            table[unit] = {u'\\', letter, 0, 2};
        else
            table[unit] = {unit, 0, 0, 1};
    }
    return table;
}
constexpr std::array<Units4, 256> kLatin1 = MakeLatin1Table();

// "\u" and the two lowercase digits of every byte value: the start of an
// escape for the high byte, and in the last two units the digits of the low one.
const std::array<Units4, 256>& EscapeHeads() {
    static const std::array<Units4, 256> table = [] {
        std::array<Units4, 256> heads{};
        const std::array<Units4, 256>& triples = encodings_detail::PercentTriples();
        for (size_t byte = 0; byte < 256; ++byte) {
            // Setting 0x20 lowers "A"-"F" and leaves the digits as they are.
            heads[byte] = {u'\\', u'u', static_cast<char16_t>(triples[byte].unit[1] | 0x20),
                           static_cast<char16_t>(triples[byte].unit[2] | 0x20)};
        }
        return heads;
    }();
    return table;
}

// The character of the units after a "\u": all of them hexadecimal digits,
// at least one.
char16_t UnitOfDigits(const char16_t* digits, size_t count) {
    unsigned code = 0;
    bool allDigits = count > 0;
    for (size_t k = 0; k < count; ++k) {
        const int value = HexDigitValueOrNone(digits[k]);
        if (value < 0) allDigits = false;
        code = code << 4 | static_cast<unsigned>(value & 0xF);
    }
    if (!allDigits)
        throw ConversionError(NotAnIntegerMessage(u"$" + std::u16string(digits, count)));
    return static_cast<char16_t>(code);
}

}  // namespace

void UnicodeEscaper::feed(std::u16string_view units, std::u16string& out) {
    const std::array<Units4, 256>& heads = EscapeHeads();
    const size_t start = out.size();
    out.resize(start + kEscapeLength * units.size() + 3);  // room for the last entry
    char16_t* p = out.data() + start;
    for (const char16_t unit : units) {
        if (unit < 0x100) {
            encodings_detail::Store(p, kLatin1[unit]);
            p += kLatin1[unit].unit[3];
        } else {
            encodings_detail::Store(p, heads[unit >> 8]);
            p[4] = heads[unit & 0xFF].unit[2];
            p[5] = heads[unit & 0xFF].unit[3];
            p += kEscapeLength;
        }
    }
    out.resize(static_cast<size_t>(p - out.data()));
}

void UnicodeUnescaper::feed(std::u16string_view units, std::u16string& out) {
    const char16_t* in = units.data();
    const char16_t* const end = in + units.size();
    // Never more units out than in: an escape is at least two units for one.
    const size_t start = out.size();
    out.resize(start + units.size());
    char16_t* const begin = out.data() + start;
    char16_t* p = begin;
    try {
        if (cut_ == Cut::Backslash && in < end) {
            const char16_t letter = *in++;
            if (letter == u'u') {
                cut_ = Cut::UEscape;
                digitCount_ = 0;
            } else {
                *p++ = UnitOfShortEscape(letter);
                cut_ = Cut::None;
            }
        }
        if (cut_ == Cut::UEscape) {
            while (digitCount_ < kEscapeDigits && in < end) digits_[digitCount_++] = *in++;
            if (digitCount_ == kEscapeDigits) {
                *p++ = UnitOfDigits(digits_, kEscapeDigits);
                cut_ = Cut::None;
            }
        }
        while (in < end) {
            if (*in != u'\\') {
                *p++ = *in++;
                continue;
            }
            // The usual escape, "\u" and four digits, without the general reading.
            if (end - in >= 6 && in[1] == u'u') {
                const int d0 = HexDigitValueOrNone(in[2]), d1 = HexDigitValueOrNone(in[3]);
                const int d2 = HexDigitValueOrNone(in[4]), d3 = HexDigitValueOrNone(in[5]);
                if ((d0 | d1 | d2 | d3) >= 0) {
                    *p++ = static_cast<char16_t>(d0 << 12 | d1 << 8 | d2 << 4 | d3);
                    in += 6;
                    continue;
                }
            }
            if (end - in < 2) {
                cut_ = Cut::Backslash;
                break;
            }
            const char16_t letter = in[1];
            in += 2;
            if (letter != u'u') {
                *p++ = UnitOfShortEscape(letter);
            } else if (static_cast<size_t>(end - in) >= kEscapeDigits) {
                *p++ = UnitOfDigits(in, kEscapeDigits);
                in += kEscapeDigits;
            } else {
                cut_ = Cut::UEscape;
                digitCount_ = static_cast<size_t>(end - in);
                std::copy(in, end, digits_);
                break;
            }
        }
    } catch (...) {
        out.resize(start);
        throw;
    }
    out.resize(start + static_cast<size_t>(p - begin));
}

void UnicodeUnescaper::finish(std::u16string& out) {
    // The end of the text ends an escape too.
    const Cut cut = cut_;
    cut_ = Cut::None;
    if (cut == Cut::Backslash) out += u'\0';
    if (cut == Cut::UEscape) out += UnitOfDigits(digits_, digitCount_);
}

std::u16string UnicodeEscapeText(std::u16string_view text) {
    UnicodeEscaper escaper;
    return TransformWhole(escaper, text);
}

std::u16string UnicodeUnescapeText(std::u16string_view text) {
    UnicodeUnescaper unescaper;
    return TransformWhole(unescaper, text);
}

}  // namespace marvessa
