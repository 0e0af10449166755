#pragma once

namespace marvessa {

// Which path a transform with a vector form takes: the portable one, or the
// AVX2 one where the processor has those instructions. Both give the same
// output; tests run each in turn.
enum class VectorEngine { Portable, Avx2 };

bool Avx2Available();
// Avx2 where available, else Portable.
VectorEngine PreferredVectorEngine();
// The engine asked for where the processor has it, else Portable.
VectorEngine UsableVectorEngine(VectorEngine requested);

}  // namespace marvessa

// Marks a function compiled for AVX2, called only where Avx2Available().
#if defined(__x86_64__) || defined(__i386__)
#define MARVESSA_HAS_AVX2_PATH 1
#define MARVESSA_AVX2_TARGET __attribute__((target("avx2")))
#else
#define MARVESSA_HAS_AVX2_PATH 0
#endif
