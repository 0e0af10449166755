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

const Operation kReverse{"reverse",
                         "reverse the text unit by unit",
                         0,
                         {},
                         false,
                         OutputTiming::WholeText,
                         MakeWholeTextTransform<ReverseText>,
                         ReverseUtf8ToUtf8};

const Operation kLowerCase{"lower",
                           "ASCII letters to lower case",
                           0,
                           {},
                           false,
                           OutputTiming::Streamed,
                           MakeAsciiCase<LetterCase::Lower>};

const Operation kUpperCase{"upper",
                           "ASCII letters to upper case",
                           0,
                           {},
                           false,
                           OutputTiming::Streamed,
                           MakeAsciiCase<LetterCase::Upper>};

}  // namespace marvessa::operations
