#pragma once

#include <cstdint>

namespace marvessa {

// FIPS 180-1 section 6: K_t, one constant for each run of twenty steps; the
// same for every way of computing the steps.
template <int t>
inline constexpr std::uint32_t kSha1RoundConstant = t < 20   ? 0x5A827999
                                                    : t < 40 ? 0x6ED9EBA1
                                                    : t < 60 ? 0x8F1BBCDC
                                                             : 0xCA62C1D6;

}  // namespace marvessa
