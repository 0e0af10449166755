/*
 * Reads a text as a signed 32-bit integer in one pass from left to right: the sign and prefix
 * settle the base and the limit, then the digits accumulate in 64 bits.
 */
#include "common/IntegerReading.h"

#include "common/Errors.h"
#include "common/Hex.h"

#include <string>

namespace marvessa {

int32_t ReadInteger(std::u16string_view text) {
    const auto fail = [&]() -> int32_t { throw ConversionError(NotAnIntegerMessage(text)); };
    size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' &&
               (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // Catches empty text, and a sign or prefix with no digits after it.
    if (i == text.size()) return fail();

    // Decimal "-2147483648" passes while "2147483648" fails.
    const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    const unsigned base = hex ? 16 : 10;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = HexDigitValueOrNone(text[i]);
        if (digit < 0 || static_cast<unsigned>(digit) >= base) return fail();
        value = value * base + static_cast<unsigned>(digit);
        // Checking after each digit keeps the value below 2^32, so the next multiplication cannot
        // overflow 64 bits.
        if (value > limit) return fail();
    }
    // Negation wraps modulo 2^32: "-$1" becomes 0xFFFFFFFF, which is -1.
    const uint32_t bits = static_cast<uint32_t>(negative ? 0 - value : value);
    return static_cast<int32_t>(bits);
}

}  // namespace marvessa
