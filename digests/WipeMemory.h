#pragma once

#include <cstddef>
#include <cstring>

namespace marvessa {

// Zero-fills memory that held message bytes or digest state. The empty asm
// statement tells the compiler the zeros are read, so the stores survive even
// when the memory is about to go out of scope.
inline void WipeMemory(void* data, std::size_t size) {
    std::memset(data, 0, size);
    asm volatile("" : : "r"(data) : "memory");
}

}  // namespace marvessa
