#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace marvessa {

// The little byte-stream layer the AES stream operations run on.
class ByteStream {
  public:
    virtual ~ByteStream() = default;

    virtual uint64_t Size() const = 0;
    virtual uint64_t Position() const = 0;
    virtual void SetPosition(uint64_t position) = 0;
    // Reads up to count bytes at the position and answers how many it read.
    virtual size_t Read(void* buffer, size_t count) = 0;
    // Writes count bytes at the position and answers how many it wrote.
    virtual size_t Write(const void* buffer, size_t count) = 0;
};

// Bytes in memory; a write past the end grows the stream (a gap is zero-filled).
class MemoryStream final : public ByteStream {
  public:
    MemoryStream() = default;
    explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}

    uint64_t Size() const override { return bytes_.size(); }
    uint64_t Position() const override { return position_; }
    void SetPosition(uint64_t position) override { position_ = position; }
    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* buffer, size_t count) override;

    const std::string& Bytes() const { return bytes_; }

  private:
    std::string bytes_;
    uint64_t position_ = 0;
};

}  // namespace marvessa
