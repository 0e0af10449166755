/*
 * Builds the tables that swap ICU's private-use code points for characters. Each listed Big5 code
 * is run through an ICU converter, and where that gives a private-use unit, the unit is paired
 * with the listed character or two-character sequence. Each table is built on the first call of
 * its function and shared from then on.
 */
#include "encodings/Big5Readings.h"

#include <unicode/ucnv.h>

#include <span>
#include <stdexcept>
#include <string>

namespace marvessa {
namespace {

struct SwappedCode {
    unsigned short code;
    char16_t character;
};
struct SequenceCode {
    unsigned short code;
    char16_t first, second;
};
#include "encodings/data/Big5Readings.inc"

// ICU's private-use code point for the code, or 0.
char16_t PrivateUseOf(UConverter* converter, unsigned short code) {
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code)};
    UChar unit = 0;
    UErrorCode error = U_ZERO_ERROR;
    // The converter is reused for every code, so state from the previous one must not leak in.
    ucnv_resetToUnicode(converter);
    // A result of two units returns 2 and is rejected.
    if (ucnv_toUChars(converter, &unit, 1, bytes, 2, &error) == 1 && unit >= 0xE000 &&
        unit <= 0xF8FF)
        return unit;
    return 0;
}

PrivateUseSwap BuildSwap(const char* icuName, std::span<const SwappedCode> codes,
                         std::span<const SequenceCode> sequences) {
    PrivateUseSwap swap;
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(icuName, &error);
    if (U_FAILURE(error)) throw std::runtime_error(std::string("ICU cannot open ") + icuName);
    for (const SwappedCode& entry : codes) {
        if (const char16_t unit = PrivateUseOf(converter, entry.code)) {
            // emplace keeps the first entry when a key repeats, so list order matters.
            swap.fromPrivateUse.emplace(unit, entry.character);
            swap.toPrivateUse.emplace(entry.character, unit);
        }
    }
    for (const SequenceCode& entry : sequences)
        if (const char16_t unit = PrivateUseOf(converter, entry.code))
            swap.sequences.emplace(unit, std::array{entry.first, entry.second});
    ucnv_close(converter);
    return swap;
}

}  // namespace

const PrivateUseSwap& EtenSwap() {
    static const PrivateUseSwap eten = BuildSwap("windows-950-2000", kEtenCodes, {});
    return eten;
}

const PrivateUseSwap& HkscsSwap() {
    static const PrivateUseSwap hkscs =
        BuildSwap("ibm-1375_P100-2008", kHkscsCodes, kHkscsSequences);
    return hkscs;
}

}  // namespace marvessa
