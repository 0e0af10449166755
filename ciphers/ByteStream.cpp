/*
 * Reads and writes a byte string held in memory at a movable position, which both calls advance by
 * the bytes they handled.
 */
#include "ciphers/ByteStream.h"

#include <algorithm>
#include <cstring>

namespace marvessa {

size_t MemoryStream::Read(void* buffer, size_t count) {
    // The position may lie past the end, where the subtraction below would wrap round.
    if (position_ >= bytes_.size()) return 0;
    const size_t available = std::min<size_t>(count, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, available);
    position_ += available;
    return available;
}

size_t MemoryStream::Write(const void* buffer, size_t count) {
    // A position that far out cannot be reached by any real buffer.
    if (count == 0 || position_ > bytes_.max_size() - count) return 0;
    if (bytes_.size() < position_ + count) bytes_.resize(position_ + count, '\0');
    std::memcpy(bytes_.data() + position_, buffer, count);
    position_ += count;
    return count;
}

}  // namespace marvessa
