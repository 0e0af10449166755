#include "encodings/PercentUnitEscape.h"
#include "fuzz/EncodingFuzzInput.h"

using namespace marvessa;
using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = fuzzing::TextOf(data, size);
    // Never fails: one character per whole group of three.
    Require(UnEscapeText(text).size() == text.size() / 3);
    // Units up to U+00FF escape to exactly one group each and come back.
    std::u16string latin1 = text;
    for (char16_t& unit : latin1) unit &= 0xFF;
    Require(UnEscapeText(EscapeText(latin1)) == latin1);
    return 0;
}
