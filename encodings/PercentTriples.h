#pragma once

#include <array>
#include <cstring>

namespace marvessa::encodings_detail {

// Up to four UTF-16 units moved with one 8-byte copy. The escapers write a
// whole entry and advance by the length they need, so that an input unit or
// byte costs one load and one store; the output keeps one unit of room past
// the end for the last entry.
struct Units4 {
    char16_t unit[4];
};

inline void Store(char16_t* out, const Units4& units) {
    std::memcpy(out, units.unit, sizeof units.unit);
}

// "%" and the two uppercase hexadecimal digits of every byte value, as the
// shared %XX writer (AppendPercentHex) writes them; the fourth unit is 0.
const std::array<Units4, 256>& PercentTriples();

}  // namespace marvessa::encodings_detail
