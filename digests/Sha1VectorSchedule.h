#pragma once

#include <cstddef>
#include <cstdint>

namespace marvessa {

// Whether the processor has BMI2, which the vector schedule's steps use
// beside AVX2 (every AVX2 processor of Intel and AMD has it).
bool ProcessorHasBmi2();

// SHA-1 with the message schedule computed four words at a time in vector
// registers (AVX2 processors, where the x86 SHA extensions are missing), the
// rounds themselves as usual. Folds `count` consecutive 64-byte blocks into H;
// only for a processor with AVX2 and BMI2.
void CompressWithVectorSchedule(std::uint32_t (&H)[5], const std::uint8_t* blocks, std::size_t count);

}  // namespace marvessa
