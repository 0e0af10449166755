/*
 * Writes chains of garblings as ids and as words, parses the ids, and builds the table of single
 * garblings the search tries. Chains list garblings in the order they happened, and both written
 * forms keep that order. Tried shapes the table only; parsing accepts pairs it leaves out.
 */
#include "repair/RepairChain.h"

#include <array>

namespace marvessa {
namespace {

// Holds in either order, so neither GBK read as GB18030 nor the reverse is tried.
constexpr bool AlmostAlike(TextEncoding a, TextEncoding b) {
    const auto pair = [&](TextEncoding x, TextEncoding y) {
        return (a == x && b == y) || (a == y && b == x);
    };
    return a == b || pair(TextEncoding::Gbk, TextEncoding::Gb18030) ||
           pair(TextEncoding::Windows1252, TextEncoding::Latin1);
}

// The other readings of Big5 differ from Windows' in a few rows only: they
// are tried for what Chinese text meets most, UTF-8 and GBK read as Big5.
constexpr bool Tried(TextEncoding written, TextEncoding readAs) {
    if (AlmostAlike(written, readAs) || IsBig5Variant(written)) return false;
    return !IsBig5Variant(readAs) || written == TextEncoding::Utf8 || written == TextEncoding::Gbk;
}

// Nine encodings can be the written one: 81 pairs among them, less 9 equal and 4 nearly alike,
// plus UTF-8 and GBK each read as two Big5 variants, make 72.
constexpr size_t kSingleCount = [] {
    size_t count = 0;
    for (TextEncoding written : kGarblingEncodings)
        for (TextEncoding readAs : kGarblingEncodings)
            if (Tried(written, readAs)) ++count;
    return count;
}();

std::optional<Garbling> ParseGarbling(std::string_view id) {
    const size_t as = id.find("-as-");
    if (as == std::string_view::npos) return std::nullopt;
    const std::optional<TextEncoding> written = GarblingEncodingFromId(id.substr(0, as));
    const std::optional<TextEncoding> readAs = GarblingEncodingFromId(id.substr(as + 4));
    // Only an encoding read as itself is refused, so "gbk-as-gb18030" parses although the search
    // never tries it.
    if (!written || !readAs || *written == *readAs) return std::nullopt;
    return Garbling{*written, *readAs};
}

}  // namespace

std::string RepairChainId(const RepairChain& chain) {
    if (chain.garblings.empty()) return "none";
    std::string id;
    for (const Garbling& garbling : chain.garblings) {
        if (!id.empty()) id += '+';
        id += GarblingId(garbling.written);
        id += "-as-";
        id += GarblingId(garbling.readAs);
    }
    return id;
}

std::u16string RepairChainWords(const RepairChain& chain) {
    if (chain.garblings.empty()) return u"原文";
    std::u16string words;
    for (const Garbling& garbling : chain.garblings) {
        if (!words.empty()) words += u"，再 ";
        words += GarblingName(garbling.written);
        words += u" 按 ";
        words += GarblingName(garbling.readAs);
        words += u" 读取";
    }
    return words;
}

std::optional<RepairChain> ParseRepairChain(std::string_view id) {
    if (id == "none") return RepairChain{};
    RepairChain chain;
    for (;;) {
        // In "utf8-as-gbk+gbk-as-big5" the plus is at 11, so the first piece is 11 characters long
        // and 12 are removed. Without a plus, npos makes substr take all that is left.
        const size_t plus = id.find('+');
        const std::optional<Garbling> garbling = ParseGarbling(id.substr(0, plus));
        // The size is checked before the push, so a chain never exceeds kMaxGarblings. A trailing
        // plus leaves an empty piece, which fails to parse.
        if (!garbling || chain.garblings.size() == kMaxGarblings) return std::nullopt;
        chain.garblings.push_back(*garbling);
        if (plus == std::string_view::npos) return chain;
        id.remove_prefix(plus + 1);
    }
}

std::span<const Garbling> SingleGarblings() {
    // Static storage keeps the returned span valid after the call.
    static constexpr auto kSingles = [] {
        std::array<Garbling, kSingleCount> singles{};
        size_t i = 0;
        // The order matters: when two garblings undo to the same text, FindRepairs keeps the
        // first, and its stable sort leaves equal costs in this order.
        for (TextEncoding written : kGarblingEncodings)
            for (TextEncoding readAs : kGarblingEncodings)
                if (Tried(written, readAs)) singles[i++] = {written, readAs};
        return singles;
    }();
    return kSingles;
}

}  // namespace marvessa
