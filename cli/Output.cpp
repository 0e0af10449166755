/*
 * Passes result bytes on to a stream, or holds them until the whole result is known to be good.
 * Held bytes fill a small string, then fixed-size chunks, then a temporary file, and commit
 * replays the three in that order. Later bytes never return to an earlier store, which keeps the
 * output in sequence.
 */
#include "cli/Output.h"

#include "cli/DescriptorBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace marvessa::cli {
namespace {

// Callers zero errno first, so a failure that sets none gives the fallback and not a stale value.
int LastErrorOr(int fallback) {
    return errno != 0 ? errno : fallback;
}

// A huge page on Linux, so a chunk costs one page fault rather than 512.
constexpr size_t kChunkSize = size_t{2} << 20;

char* NewChunk() {
    void* chunk = std::aligned_alloc(kChunkSize, kChunkSize);
    if (!chunk) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(chunk, kChunkSize, MADV_HUGEPAGE);  // only advice: failure is harmless
#endif
    return static_cast<char*>(chunk);
}

}  // namespace

void StreamOutput::write(std::string_view bytes) {
    errno = 0;
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out_) throw WriteError{StreamError(out_, LastErrorOr(EIO))};
}

void StreamOutput::commit() {
    errno = 0;
    out_.flush();
    if (!out_) throw WriteError{StreamError(out_, LastErrorOr(EIO))};
}

void HeldOutput::ChunkFree::operator()(char* chunk) const {
    std::free(chunk);
}

void HeldOutput::write(std::string_view bytes) {
    // A short result (a signature, a ciphertext of a field) stays in a small
    // buffer: a first chunk would cost a huge page to clear. A longer one
    // goes on in chunks after it.
    if (chunks_.empty() && !file_ && small_.size() + bytes.size() <= kSmallOutput) {
        small_ += bytes;
        return;
    }
    while (!bytes.empty() && !file_) {
        if (chunks_.empty() || lastChunkUsed_ == kChunkSize) {
            // The limit counts whole chunks, not bytes used: with 5 MiB, two chunks fit and a
            // third would make 6, so the rest goes to the file. Below 2 MiB no chunk is made.
            if ((chunks_.size() + 1) * kChunkSize > memoryLimit_) break;
            chunks_.emplace_back(NewChunk());
            lastChunkUsed_ = 0;
        }
        const size_t n = std::min(bytes.size(), kChunkSize - lastChunkUsed_);
        std::memcpy(chunks_.back().get() + lastChunkUsed_, bytes.data(), n);
        lastChunkUsed_ += n;
        bytes.remove_prefix(n);
    }
    if (!bytes.empty()) writeToFile(bytes);
}

void HeldOutput::writeToFile(std::string_view bytes) {
    errno = 0;
    if (!file_) {
        file_.reset(std::tmpfile());
        if (!file_) throw WriteError{LastErrorOr(EIO)};
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
        throw WriteError{LastErrorOr(EIO)};
}

void HeldOutput::discard() {
    small_.clear();
    chunks_.clear();
    lastChunkUsed_ = 0;
    file_.reset();
}

void HeldOutput::commit() {
    if (!small_.empty()) target_.write(small_);
    small_.clear();
    // Only the last chunk can be partly filled; those before it are full.
    for (size_t i = 0; i < chunks_.size(); ++i)
        target_.write({chunks_[i].get(), i + 1 < chunks_.size() ? kChunkSize : lastChunkUsed_});
    chunks_.clear();
    lastChunkUsed_ = 0;
    if (file_) {
        errno = 0;
        // rewind reports no failure, so buffered bytes are flushed and checked before it.
        if (std::fflush(file_.get()) != 0) throw WriteError{LastErrorOr(EIO)};
        std::rewind(file_.get());
        std::vector<char> block(1 << 20);
        size_t got;
        while ((got = std::fread(block.data(), 1, block.size(), file_.get())) > 0)
            target_.write({block.data(), got});
        // fread gives 0 at the end and on an error alike; only ferror tells them apart.
        if (std::ferror(file_.get())) throw WriteError{LastErrorOr(EIO)};
        file_.reset();
    }
    target_.commit();
}

}  // namespace marvessa::cli
