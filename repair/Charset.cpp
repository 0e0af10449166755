/*
 * Serves both directions from one table: a charset's value indexes its row, and an id is looked up
 * by comparing it with each row.
 */
#include "repair/Charset.h"

namespace marvessa {
namespace {

struct Names {
    std::string_view id;
    std::u16string_view name;
};

// Rows follow the enum's order: Big5Eten has value 9 and so reads the tenth row.
constexpr Names kNames[] = {
    {"utf8", u"UTF-8"},          {"gbk", u"GBK"},
    {"gb18030", u"GB18030"},     {"big5", u"Big5"},
    {"cp1252", u"Windows-1252"}, {"latin1", u"Latin-1"},
    {"sjis", u"Shift_JIS"},      {"utf16le", u"UTF-16LE"},
    {"utf16be", u"UTF-16BE"},    {"big5eten", u"Big5 (ETEN)"},
    {"big5hkscs", u"Big5-HKSCS"},
};
// Catches a missing row, not swapped ones.
static_assert(std::size(kNames) == kAllCharsets.size());

}  // namespace

std::string_view CharsetId(Charset charset) {
    return kNames[static_cast<size_t>(charset)].id;
}

std::u16string_view CharsetName(Charset charset) {
    return kNames[static_cast<size_t>(charset)].name;
}

std::optional<Charset> CharsetFromId(std::string_view id) {
    for (Charset charset : kAllCharsets)
        if (CharsetId(charset) == id) return charset;
    return std::nullopt;
}

}  // namespace marvessa
