#include "text/Reversal.h"
#include "text/AsciiCase.h"
#include "operations/Operations.h"

namespace marvessa::operations {

const Operation kReverse{"reverse",
                         "reverse the text unit by unit",
                         0,
                         {},
                         false,
                         OutputTiming::WholeText,
                         MakeWholeTextTransform<ReverseText>,
                         ReverseUtf8Text};

const Operation kLowerCase{"lower", "ASCII letters to lower case", 0, {}, false,
                           OutputTiming::Streamed, MakeWholeTextTransform<AsciiLowerCase>};

const Operation kUpperCase{"upper", "ASCII letters to upper case", 0, {}, false,
                           OutputTiming::Streamed, MakeWholeTextTransform<AsciiUpperCase>};

}  // namespace marvessa::operations
