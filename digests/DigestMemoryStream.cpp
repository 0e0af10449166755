/*
 * Reads, appends and seeks in a memory buffer, with the position kept between 0 and the buffer's
 * size.
 */
#include "digests/DigestMemoryStream.h"

#include <algorithm>
#include <cstring>

namespace marvessa {

void DigestMemoryStream::Seek(std::int64_t offset) {
    position_ = static_cast<std::size_t>(std::clamp<std::int64_t>(offset, 0, Size()));
}

void DigestMemoryStream::Write(std::string_view bytes) {
    bytes_.append(bytes);
    position_ = bytes_.size();
}

std::size_t DigestMemoryStream::Read(char* dest, std::size_t count) {
    // Cannot wrap below zero, because Seek, Write and Read all leave the position within the
    // buffer.
    const std::size_t available = bytes_.size() - position_;
    const std::size_t taken = std::min(count, available);
    if (taken != 0) std::memcpy(dest, bytes_.data() + position_, taken);
    position_ += taken;
    return taken;
}

}  // namespace marvessa
