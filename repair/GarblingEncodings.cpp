/*
 * Maps the encodings of kGarblingEncodings to their command-line ids and their names in words, and
 * ids back to encodings. All three lookups search the one table kNames, so ids written by
 * RepairChainId can be read back by ParseRepairChain.
 */
#include "repair/GarblingEncodings.h"

#include <algorithm>

namespace marvessa {
namespace {

struct Names {
    TextEncoding encoding;
    std::string_view id;
    std::u16string_view name;
};

constexpr Names kNames[] = {
    {TextEncoding::Utf8, "utf8", u"UTF-8"},
    {TextEncoding::Gbk, "gbk", u"GBK"},
    {TextEncoding::Gb18030, "gb18030", u"GB18030"},
    {TextEncoding::WindowsBig5, "big5", u"Big5"},
    {TextEncoding::Windows1252, "cp1252", u"Windows-1252"},
    {TextEncoding::Latin1, "latin1", u"Latin-1"},
    {TextEncoding::ShiftJis, "sjis", u"Shift_JIS"},
    {TextEncoding::Utf16Le, "utf16le", u"UTF-16LE"},
    {TextEncoding::Utf16Be, "utf16be", u"UTF-16BE"},
    {TextEncoding::Big5, "big5eten", u"Big5 (ETEN)"},
    {TextEncoding::Big5Hkscs, "big5hkscs", u"Big5-HKSCS"},
};
// Compares the counts only: a new encoding needs a row here too, but a row repeated in place of
// another would still compile. The order may differ, as rows are found by searching.
static_assert(std::size(kNames) == kGarblingEncodings.size());

const Names* NamesOf(TextEncoding encoding) {
    const auto found = std::find_if(std::begin(kNames), std::end(kNames),
                                    [&](const Names& names) { return names.encoding == encoding; });
    return found == std::end(kNames) ? nullptr : found;
}

}  // namespace

std::string_view GarblingId(TextEncoding encoding) {
    const Names* names = NamesOf(encoding);
    return names ? names->id : std::string_view();
}

std::u16string_view GarblingName(TextEncoding encoding) {
    const Names* names = NamesOf(encoding);
    return names ? names->name : std::u16string_view();
}

// The match is exact, case included: "gbk" is found, "GBK" is not.
std::optional<TextEncoding> GarblingEncodingFromId(std::string_view id) {
    for (const Names& names : kNames)
        if (names.id == id) return names.encoding;
    return std::nullopt;
}

}  // namespace marvessa
