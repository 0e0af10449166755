#pragma once

#include "repair/GarblingEncodings.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marvessa {

// One garbling: text written in one charset and read back as another.
struct Garbling {
    TextEncoding written;
    TextEncoding readAs;

    bool operator==(const Garbling&) const = default;
};

// The garblings a text went through, in the order they happened (at most
// two); none for a text taken as it is.
struct RepairChain {
    std::vector<Garbling> garblings;

    bool operator==(const RepairChain&) const = default;
};

inline constexpr size_t kMaxGarblings = 2;

// The chain's name on the command line: "utf8-as-gbk", two joined by "+" in
// the order they happened ("gbk-as-latin1+utf8-as-gbk"), "none" for none.
std::string RepairChainId(const RepairChain& chain);
// The chain in words: "UTF-8 按 GBK 读取", two joined by "，再 ", "原文" for none.
std::u16string RepairChainWords(const RepairChain& chain);
// The chain of a name, or none when it names no chain.
std::optional<RepairChain> ParseRepairChain(std::string_view id);

// The single garblings a repair tries: every pair of charsets but those that
// change nothing worth undoing (GBK and GB18030 read GBK's bytes alike,
// Windows-1252 and Latin-1 differ only on 0x80..0x9F), and the other readings
// of Big5 only for UTF-8 and GBK read through them.
std::span<const Garbling> SingleGarblings();

}  // namespace marvessa
