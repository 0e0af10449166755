/*
 * Holds one table row for each encoding, with its name, byte-order mark and ICU converter, and
 * answers the lookups from it. Going from an encoding to its row uses the enum value as the index,
 * so the order of the rows matters. Going from a name to an encoding compares folded spellings,
 * first with the names in the table and then with the aliases.
 */
#include "encodings/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace marvessa {
namespace {

struct Names {
    TextEncoding encoding;
    std::string_view name;
    std::string_view bom;
    const char* icu;
};

// Rows must stand in the order of the enum's values. ASCII shares UTF-8's converter, so bytes
// above 0x7F are read as UTF-8 under it. Big5 and windows-950 share a converter too; what sets
// them apart is the ETEN swap, which the strict encoder and decoder apply to Big5 alone.
constexpr Names kNames[] = {
    {TextEncoding::Ascii, "ASCII", "", "UTF-8"},
    {TextEncoding::Utf8, "UTF-8", "", "UTF-8"},
    {TextEncoding::Utf8Bom, "UTF-8-BOM", "\xEF\xBB\xBF", "UTF-8"},
    {TextEncoding::Utf16Le, "UTF-16LE", "", "UTF-16LE"},
    {TextEncoding::Utf16Be, "UTF-16BE", "", "UTF-16BE"},
    {TextEncoding::Utf16LeBom, "UTF-16LE-BOM", "\xFF\xFE", "UTF-16LE"},
    {TextEncoding::Utf16BeBom, "UTF-16BE-BOM", "\xFE\xFF", "UTF-16BE"},
    {TextEncoding::Gb18030, "GB18030", "", "gb18030"},
    {TextEncoding::Gbk, "GBK", "", "windows-936-2000"},
    {TextEncoding::Big5, "Big5", "", "windows-950-2000"},
    {TextEncoding::ShiftJis, "Shift_JIS", "", "ibm-943_P15A-2003"},
    {TextEncoding::EucKr, "EUC-KR", "", "ibm-970_P110_P110-2006_U2"},
    {TextEncoding::Windows1252, "windows-1252", "", "ibm-5348_P100-1997"},
    {TextEncoding::Big5Hkscs, "Big5-HKSCS", "", "ibm-1375_P100-2008"},
    {TextEncoding::WindowsBig5, "windows-950", "", "windows-950-2000"},
    {TextEncoding::Latin1, "ISO-8859-1", "", "ISO-8859-1"},
};
// Catches a missing row, but not two rows in the wrong order.
static_assert(std::size(kNames) == kTextEncodingCount);

struct Alias {
    std::string_view alias;
    TextEncoding encoding;
};

// Aliases must be written already folded, in lower case without "-", "_" or spaces, because only
// the caller's name is folded before the comparison.
constexpr Alias kAliases[] = {
    {"utf8", TextEncoding::Utf8},          {"utf8bom", TextEncoding::Utf8Bom},
    {"utf8sig", TextEncoding::Utf8Bom},    {"utf16", TextEncoding::Utf16LeBom},
    {"cp936", TextEncoding::Gbk},          {"windows936", TextEncoding::Gbk},
    {"gb2312", TextEncoding::Gbk},         {"cp950", TextEncoding::Big5},
    {"windows950", TextEncoding::Big5},    {"sjis", TextEncoding::ShiftJis},
    {"cp932", TextEncoding::ShiftJis},     {"windows932", TextEncoding::ShiftJis},
    {"cp949", TextEncoding::EucKr},        {"cp1252", TextEncoding::Windows1252},
    {"latin1", TextEncoding::Windows1252}, {"iso88591", TextEncoding::Windows1252},
    {"usascii", TextEncoding::Ascii},      {"hkscs", TextEncoding::Big5Hkscs},
    {"ms950", TextEncoding::Big5},         {"ms936", TextEncoding::Gbk},
    {"mskanji", TextEncoding::ShiftJis},   {"euccn", TextEncoding::Gbk},
};

const Names& NamesOf(TextEncoding encoding) {
    // The index is not checked, so the value must be one of the enum's own.
    return kNames[static_cast<size_t>(encoding)];
}

// Lower case without "-", "_" and spaces: "UTF-8" and "utf8" alike.
std::string Folded(std::string_view name) {
    std::string folded;
    // std::tolower is undefined for negative values, which a plain char above 0x7F can be, hence
    // the cast to unsigned char.
    for (char c : name)
        if (c != '-' && c != '_' && c != ' ')
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

}  // namespace

std::string_view TextEncodingName(TextEncoding encoding) {
    return NamesOf(encoding).name;
}

std::string_view PortableEncodingName(TextEncoding encoding) {
    // The "-BOM" names give way to the plain ones. "UTF-16" serves both byte orders because the
    // mark in the data tells them apart; the encodings without a mark keep "LE" or "BE" in their
    // names.
    switch (encoding) {
        case TextEncoding::Utf8Bom:
            return "UTF-8";
        case TextEncoding::Utf16LeBom:
        case TextEncoding::Utf16BeBom:
            return "UTF-16";
        default:
            return TextEncodingName(encoding);
    }
}

std::optional<TextEncoding> TextEncodingFromName(std::string_view name) {
    // "MS_Kanji" folds to "mskanji", which no row has, and the aliases give Shift_JIS. An empty
    // name, or one of separators only, folds to nothing and matches nothing.
    const std::string folded = Folded(name);
    for (const TextEncoding encoding : kAllTextEncodings)
        if (Folded(NamesOf(encoding).name) == folded) return encoding;
    for (const Alias& alias : kAliases)
        if (alias.alias == folded) return alias.encoding;
    return std::nullopt;
}

std::string_view ByteOrderMark(TextEncoding encoding) {
    // The view is into a string literal, so a decoder may keep it for its whole life. It is empty
    // for an encoding without a mark.
    return NamesOf(encoding).bom;
}

bool IsUtf8Family(TextEncoding encoding) {
    return encoding == TextEncoding::Ascii || encoding == TextEncoding::Utf8 ||
           encoding == TextEncoding::Utf8Bom;
}

bool IsUtf16(TextEncoding encoding) {
    return encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be ||
           encoding == TextEncoding::Utf16LeBom || encoding == TextEncoding::Utf16BeBom;
}

bool IsCodePage(TextEncoding encoding) {
    // Decided by exclusion: a new encoding counts as a code page, and so can have its private-use
    // characters refused, unless one of the two tests above names it. GB18030 counts as one.
    return !IsUtf8Family(encoding) && !IsUtf16(encoding);
}

const char* IcuConverterName(TextEncoding encoding) {
    return NamesOf(encoding).icu;
}

}  // namespace marvessa
