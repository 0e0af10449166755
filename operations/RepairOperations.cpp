#include "common/Errors.h"
#include "common/Utf8.h"
#include "operations/Operations.h"
#include "repair/MojibakeRepairTransform.h"

namespace marvessa::operations {
namespace {

std::unique_ptr<TextTransform> MakeFixMojibake(const OperationOptions& options) {
    MojibakeRepairMode mode;
    if (options.chain) {
        mode.chain = ParseRepairChain(*options.chain);
        if (!mode.chain)
            throw OperationError(u"没有这样的乱码链: " +
                                 DecodeUtf8(*options.chain, Utf8Policy::Lenient));
    }
    mode.listCandidates = options.listCandidates;
    mode.eachLine = options.eachLine;
    return MakeMojibakeRepairTransform(mode);
}

}  // namespace

// Output is held until the end: a text that turns out, past the part that
// chose the chain, not to have come from it must leave nothing.
const Operation kFixMojibake{"fix-mojibake",
                             "repair garbled Chinese text (乱码恢复)",
                             kChainOption | kListOption | kLinesOption,
                             {},
                             false,
                             OutputTiming::HeldUntilSuccess,
                             MakeFixMojibake};

}  // namespace marvessa::operations
