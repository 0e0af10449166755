/*
 * Chooses between the AVX2 and portable paths by what the processor reports, falling back to
 * portable.
 */
#include "common/VectorEngine.h"

namespace marvessa {

bool Avx2Available() {
#if MARVESSA_HAS_AVX2_PATH
    // Asked once: the static keeps the first answer for later calls.
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
#else
    return false;
#endif
}

VectorEngine PreferredVectorEngine() {
    return Avx2Available() ? VectorEngine::Avx2 : VectorEngine::Portable;
}

VectorEngine UsableVectorEngine(VectorEngine requested) {
    return requested == VectorEngine::Avx2 ? PreferredVectorEngine() : VectorEngine::Portable;
}

}  // namespace marvessa
