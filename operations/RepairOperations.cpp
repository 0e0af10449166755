#include "operations/CommandOptions.h"
#include "operations/Operations.h"
#include "operations/RepairListing.h"
#include "repair/MojibakeRepairTransform.h"

#include <algorithm>
#include <stdexcept>

namespace marvessa::operations {

const CommandOption* const kRepairOptions[] = {&kChainOption, &kListOption, &kLinesOption};

// Output is held until the end: a text that turns out, past the part that
// chose the chain, not to have come from it must leave nothing.
const Operation kFixMojibake{
    .name = "fix-mojibake",
    .summary = "repair garbled Chinese text (乱码恢复)",
    .options = kRepairOptions,
    .family = CommandFamily::ChineseText,
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) {
        return MakeMojibakeRepairTransform(options.repair);
    }};

}  // namespace marvessa::operations

namespace marvessa {

// Reads back what the list transform writes: score, tab, chain, tab, text
// with "\\", tab, CR and LF escaped; one candidate a line.
std::vector<ListedRepair> ReadRepairListing(std::u16string_view listing) {
    std::vector<ListedRepair> candidates;
    while (!listing.empty()) {
        const std::u16string_view line = listing.substr(0, listing.find(u'\n'));
        listing.remove_prefix(std::min(line.size() + 1, listing.size()));
        const size_t scoreEnd = line.find(u'\t');
        const size_t chainEnd = line.find(u'\t', scoreEnd + 1);
        if (chainEnd == std::u16string_view::npos)
            throw std::logic_error("a line of the repair candidate list lacks a field");
        ListedRepair& candidate = candidates.emplace_back();
        candidate.score = line.substr(0, scoreEnd);
        std::string chainId;
        for (const char16_t unit : line.substr(scoreEnd + 1, chainEnd - scoreEnd - 1))
            chainId += static_cast<char>(unit);
        std::optional<RepairChain> chain = ParseRepairChain(chainId);
        if (!chain) throw std::logic_error("the repair candidate list names no chain: " + chainId);
        candidate.chain = std::move(*chain);
        for (size_t i = chainEnd + 1; i < line.size(); ++i) {
            if (line[i] != u'\\' || i + 1 == line.size()) {
                candidate.text += line[i];
                continue;
            }
            switch (line[++i]) {
                case u't':
                    candidate.text += u'\t';
                    break;
                case u'r':
                    candidate.text += u'\r';
                    break;
                case u'n':
                    candidate.text += u'\n';
                    break;
                default:
                    candidate.text += line[i];
            }
        }
    }
    return candidates;
}

}  // namespace marvessa
