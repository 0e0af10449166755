/*
 * Describes reversal and ASCII case conversion as operation rows. The case rows keep the default
 * streamed output, while reversal has to see the last unit before it can write the first.
 */
#include "operations/Operations.h"
#include "text/AsciiCase.h"
#include "text/Reversal.h"

namespace marvessa::operations {
namespace {

template <LetterCase Target>
std::unique_ptr<TextTransform> MakeAsciiCase(const OperationOptions&) {
    return std::make_unique<AsciiCaseTransform>(Target);
}

}  // namespace

// runOnUtf8 gives reversal a direct path from UTF-8 to UTF-8, beside the transform that collects
// UTF-16.
const Operation kReverse{
    .name = "reverse",
    .summary = "reverse the text unit by unit",
    .output = OutputTiming::WholeText,
    .make = MakeWholeTextTransform<ReverseText>,
    .runOnUtf8 = ReverseUtf8ToUtf8,
};

const Operation kLowerCase{
    .name = "lower",
    .summary = "ASCII letters to lower case",
    .make = MakeAsciiCase<LetterCase::Lower>,
};

const Operation kUpperCase{
    .name = "upper",
    .summary = "ASCII letters to upper case",
    .make = MakeAsciiCase<LetterCase::Upper>,
};

}  // namespace marvessa::operations
