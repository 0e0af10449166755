/*
 * Fills a string of the given size from the caller's generator, so a fixed seed gives repeatable
 * test data.
 */
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace marvessa::testing {

inline std::string RandomBytes(std::mt19937& rng, std::size_t size) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(byte(rng));
    return bytes;
}

}  // namespace marvessa::testing
