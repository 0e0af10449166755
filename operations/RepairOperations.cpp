#include "operations/CommandOptions.h"
#include "operations/Operations.h"
#include "repair/MojibakeRepairTransform.h"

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
