#pragma once

#include "repair/RepairChain.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marvessa {

// One way to read a text: what undoing a chain of garblings gives.
struct RepairCandidate {
    RepairChain chain;
    std::u16string text;
    // The text's cost in a model of real Chinese text plus a charge for each
    // garbling the chain assumes, in eighths of a bit: lower is likelier.
    uint64_t cost = 0;
    // The same on a scale of 0 to 100, per character of the garbled text:
    // higher is likelier. Candidates of one text rank alike by either.
    double score = 0;
};

enum class RepairOutcome {
    Unchanged,      // no chain reads better than the text as it is
    Repaired,       // undoing a chain reads better
    Unrecoverable,  // the text holds U+FFFD: a decoder already lost its bytes
};

struct RepairResult {
    RepairOutcome outcome = RepairOutcome::Unchanged;
    // Best first; the text as it is is always among them.
    std::vector<RepairCandidate> candidates;
};

// How much of a text the search is given.
enum class TextExtent {
    Whole,
    // The beginning of a longer text: a character cut off at the end of it is
    // not a failure, and it is left out of the candidates.
    Beginning,
};

// Tries every chain of one or two garblings on the text; keeps those the text
// can have come from exactly (see ChainRepairer), each text once, and ranks
// them with the text as it is.
RepairResult FindRepairs(std::u16string_view text, TextExtent extent = TextExtent::Whole);

// FindRepairs for a result that is used: throws OperationError with
// kUnrecoverableMessage when the text holds U+FFFD and no chain reads better.
RepairResult FindRecoverableRepairs(std::u16string_view text,
                                    TextExtent extent = TextExtent::Whole);

// The best reading of a whole text, or the error above.
std::u16string RepairMojibake(std::u16string_view text);

inline constexpr std::u16string_view kUnrecoverableMessage =
    u"文本中有替换字符 U+FFFD：原来的字节已经丢失，无法恢复.";

}  // namespace marvessa
