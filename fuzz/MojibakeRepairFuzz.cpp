// Arbitrary text, and arbitrary bytes read as GBK (text that looks garbled),
// through the mojibake repair: no crash, the ranking holds, each candidate is
// what its chain gives, and the transform gives the same in pieces as whole.
#include "encodings/Gbk.h"
#include "common/Errors.h"
#include "fuzz/EncodingFuzzInput.h"
#include "repair/ChainRepairer.h"
#include "repair/MojibakeRepair.h"
#include "repair/MojibakeRepairTransform.h"

#include <string>
#include <string_view>

using namespace marvessa;
using fuzzing::Require;

namespace {

// The candidates must come best first: costs never fall along the list, though ties are allowed,
// and the front one decides what the outcome must be.
void CheckCandidates(std::u16string_view text) {
    const RepairResult result = FindRepairs(text);
    Require(!result.candidates.empty());
    const RepairCandidate& best = result.candidates.front();
    // Repaired goes with a non-empty chain on the best candidate and no other outcome does;
    // without a repair, the best text is the input unchanged.
    Require((result.outcome == RepairOutcome::Repaired) == !best.chain.garblings.empty());
    if (result.outcome != RepairOutcome::Repaired) Require(best.text == text);
    for (size_t i = 0; i < result.candidates.size(); ++i) {
        const RepairCandidate& candidate = result.candidates[i];
        Require(candidate.score > 0 && candidate.score <= 100);
        if (i > 0) Require(result.candidates[i - 1].cost <= candidate.cost);
        // Only the first three candidates are replayed, each through a fresh repairer that must
        // accept the whole text and finish before its output is compared.
        if (i < 3) {
            ChainRepairer repairer(candidate.chain);
            std::u16string out;
            Require(repairer.feed(text, out) && repairer.finish(out) && out == candidate.text);
        }
    }
}

// A failure compares by its message, so a split run must fail with the same words as the whole
// one.
struct Outcome {
    bool failed;
    std::u16string value;
    bool operator==(const Outcome&) const = default;
};

// `cut` may not exceed the text's length, or substr throws. Output gathered before a failure is
// dropped.
Outcome Run(const MojibakeRepairMode& mode, std::u16string_view text, size_t cut) {
    try {
        const auto transform = MakeMojibakeRepairTransform(mode);
        std::u16string out;
        transform->feed(text.substr(0, cut), out);
        transform->feed(text.substr(cut), out);
        transform->finish(out);
        return {false, out};
    } catch (const OperationError& error) {
        return {true, error.message()};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::u16string text = fuzzing::TextOf(data + 2, size - 2);
    const std::u16string garbled =
        FromGbkText(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));
    CheckCandidates(text);
    CheckCandidates(garbled);

    // The first byte picks the mode: an index into the single garblings undoes that one, the rest
    // below 0xC0 go line by line, 0xC0 to 0xDF list candidates, and 0xE0 up keep the default.
    MojibakeRepairMode mode;
    const auto singles = SingleGarblings();
    if (data[0] < singles.size())
        mode = {.mode = RepairMode::UndoChain, .chain = RepairChain{{singles[data[0]]}}};
    else if (data[0] < 0xC0)
        mode.mode = RepairMode::EachLine;
    else if (data[0] < 0xE0)
        mode.mode = RepairMode::ListCandidates;
    for (const std::u16string& input : {text, garbled}) {
        // The + 1 allows a cut at the very end and avoids a modulo by zero on empty input: with 3
        // units, 7 % 4 cuts at 3.
        const size_t cut = data[1] % (input.size() + 1);
        Require(Run(mode, input, cut) == Run(mode, input, input.size()));
    }
    return 0;
}
