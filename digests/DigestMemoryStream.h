#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace marvessa {

// Bytes held in memory with a read position: what the digest classes read.
// Reading never goes past the end; a read answers how many bytes it gave.
class DigestMemoryStream {
  public:
    DigestMemoryStream() = default;
    explicit DigestMemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}

    std::int64_t Size() const { return static_cast<std::int64_t>(bytes_.size()); }
    std::int64_t Position() const { return static_cast<std::int64_t>(position_); }

    // Moves to an offset from the start, clamped to 0..Size().
    void Seek(std::int64_t offset);

    // Appends at the end and leaves the position after the last byte written.
    void Write(std::string_view bytes);

    // Copies up to count bytes from the position on and advances past them.
    std::size_t Read(char* dest, std::size_t count);

  private:
    std::string bytes_;
    std::size_t position_ = 0;
};

}  // namespace marvessa
