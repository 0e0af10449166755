#pragma once

#include <cstddef>
#include <cstdint>

namespace marvessa {

// SHA-1 on the x86 SHA extensions. Elsewhere the processor never has them.
bool ProcessorHasShaExtensions();

// Folds `count` consecutive 64-byte blocks into H. Only for a processor that
// has the extensions.
void CompressWithShaExtensions(std::uint32_t (&H)[5], const std::uint8_t* blocks,
                               std::size_t count);

}  // namespace marvessa
