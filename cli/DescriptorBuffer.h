#pragma once

#include <cstddef>
#include <memory>
#include <streambuf>

namespace marvessa::cli {

// A stream buffer that writes to a file descriptor and remembers why a write
// failed, so that every path to standard output (streamed results, file
// reports, help) ends in one checked flush with the real reason. After the
// first failure every later write fails too: nothing is written past a gap.
class DescriptorBuffer final : public std::streambuf {
  public:
    explicit DescriptorBuffer(int fd, size_t bufferSize = size_t{1} << 16);
    ~DescriptorBuffer() override;
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

    // The errno value of the first failed write, 0 while none has failed.
    int error() const { return error_; }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

  private:
    bool writeAll(const char* bytes, size_t count);
    bool flushBuffer();

    int fd_;
    int error_ = 0;
    // Not zero-filled: a short run touches only the pages it writes.
    std::unique_ptr<char[]> buffer_;
    size_t bufferSize_;
};

// The errno value behind a failed stream: the descriptor buffer's own when
// the stream writes through one, else `fallback`.
int StreamError(const std::ostream& stream, int fallback);

}  // namespace marvessa::cli
