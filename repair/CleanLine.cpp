#include "repair/CleanLine.h"

#include "encodings/Gbk.h"
#include "chinese/WordCoverage.h"

namespace marvessa {
namespace {

bool IsAsciiLetter(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}

enum class Kind { Other, Letter, Common, CommonLikeUtf8 };

// GB2312's first level (rows 16 to 55) holds the 3,755 commonest characters.
// Those whose two bytes also make a UTF-8 sequence are what an accented letter,
// Greek or Cyrillic written in UTF-8 reads as in GBK.
Kind KindOf(char16_t unit) {
    if (IsAsciiLetter(unit)) return Kind::Letter;
    if (unit < 0x4E00 || unit > 0x9FA5) return Kind::Other;
    const std::string_view bytes = GbkBytesOfUnit(unit);
    if (bytes.size() != 2) return Kind::Other;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const auto trail = static_cast<unsigned char>(bytes[1]);
    if (lead < 0xB0 || lead > 0xD7 || trail < 0xA1 || (lead == 0xD7 && trail > 0xF9)) return Kind::Other;
    return lead >= 0xC2 && trail <= 0xBF ? Kind::CommonLikeUtf8 : Kind::Common;
}

bool IsPlainMark(char16_t unit) {
    constexpr std::u16string_view kPunctuation = u"，。、；：？！“”‘’（）《》〈〉【】「」『』—…～　";
    return (unit >= 0x20 && unit <= 0x7E) || unit == u'\t' ||
           kPunctuation.find(unit) != std::u16string_view::npos || (unit >= 0xFF01 && unit <= 0xFF5E);
}

}  // namespace

bool ReadsAsCleanLine(std::u16string_view line) {
    size_t chinese = 0;
    Kind previous = Kind::Other;
    for (const char16_t unit : line) {
        const Kind kind = KindOf(unit);
        if (kind == Kind::Other && !IsPlainMark(unit)) return false;
        if ((kind == Kind::CommonLikeUtf8 && previous == Kind::Letter) ||
            (kind == Kind::Letter && previous == Kind::CommonLikeUtf8))
            return false;
        if (kind == Kind::Common || kind == Kind::CommonLikeUtf8) ++chinese;
        previous = kind;
    }
    if (chinese == 0) return true;
    // One pair in a word for every four characters at least: real sentences
    // are mostly words of two characters or more.
    return 4 * PairsInWords(line) >= chinese;
}

}  // namespace marvessa
