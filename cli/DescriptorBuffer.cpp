/*
 * Collects output in memory and writes it to a file descriptor with plain write calls, keeping the
 * first error. Characters and small pieces gather in the buffer; a full buffer, a sync or the
 * destructor sends them out. The descriptor is not closed here.
 */
#include "cli/DescriptorBuffer.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include <unistd.h>

namespace marvessa::cli {

DescriptorBuffer::DescriptorBuffer(int fd, size_t bufferSize)
    : fd_(fd), buffer_(new char[bufferSize]), bufferSize_(bufferSize) {
    setp(buffer_.get(), buffer_.get() + bufferSize_);
}

// What is still buffered goes out, but its failure cannot be reported from
// here: callers flush and check before they let go of the buffer.
DescriptorBuffer::~DescriptorBuffer() {
    flushBuffer();
}

bool DescriptorBuffer::writeAll(const char* bytes, size_t count) {
    // Keeps the first error in place and stops later output from following a gap.
    if (error_ != 0) return false;
    while (count > 0) {
        const ssize_t written = ::write(fd_, bytes, count);
        if (written < 0) {
            // A signal arrived before any byte was written, so the same call is repeated.
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        if (written == 0) {
            error_ = EIO;
            return false;
        }
        // write may accept fewer bytes than asked, so the loop goes on with the rest.
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

bool DescriptorBuffer::flushBuffer() {
    const size_t pending = static_cast<size_t>(pptr() - pbase());
    // Empties the buffer before writing; the bytes themselves stay in place for writeAll. After a
    // failure they are dropped, not tried again.
    setp(buffer_.get(), buffer_.get() + bufferSize_);
    return pending == 0 ? error_ == 0 : writeAll(buffer_.get(), pending);
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
    if (!flushBuffer()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize DescriptorBuffer::xsputn(const char* bytes, std::streamsize count) {
    const size_t n = static_cast<size_t>(count);
    const size_t room = static_cast<size_t>(epptr() - pptr());
    if (n <= room) {
        std::memcpy(pptr(), bytes, n);
        pbump(static_cast<int>(n));
        return count;
    }
    // A large piece goes straight out, not through the buffer.
    if (!flushBuffer() || !writeAll(bytes, n)) return 0;
    return count;
}

int DescriptorBuffer::sync() {
    return flushBuffer() ? 0 : -1;
}

int StreamError(const std::ostream& stream, int fallback) {
    if (const auto* buffer = dynamic_cast<const DescriptorBuffer*>(stream.rdbuf()); buffer && buffer->error() != 0)
        return buffer->error();
    return fallback;
}

}  // namespace marvessa::cli
