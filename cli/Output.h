#pragma once

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace marvessa::cli {

// The output could not be written; `error` is the errno value.
struct WriteError {
    int error;
};

// Where the UTF-8 result goes, a piece at a time.
class Output {
  public:
    virtual ~Output() = default;
    virtual void write(std::string_view bytes) = 0;
    // The result is complete and good: let it out.
    virtual void commit() = 0;
};

// Straight to a stream; a failed write throws WriteError.
class StreamOutput final : public Output {
  public:
    explicit StreamOutput(std::ostream& out) : out_(out) {}
    void write(std::string_view bytes) override;
    void commit() override;

  private:
    std::ostream& out_;
};

// Held back until commit(), so that a failure leaves the stream untouched:
// the first bytes in memory up to a limit, the rest in an unlinked temporary
// file.
class HeldOutput final : public Output {
  public:
    HeldOutput(Output& target, size_t memoryLimit) : target_(target), memoryLimit_(memoryLimit) {}
    void write(std::string_view bytes) override;
    void commit() override;
    // Throws away everything written so far.
    void discard();

  private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    struct ChunkFree {
        void operator()(char* chunk) const;
    };
    using Chunk = std::unique_ptr<char[], ChunkFree>;

    void writeToFile(std::string_view bytes);

    static constexpr size_t kSmallOutput = 64 << 10;

    Output& target_;
    size_t memoryLimit_;
    std::string small_;  // the start of the output, all of it while it is short
    // Fixed-size chunks rather than one growing buffer: nothing is copied as
    // the result grows.
    std::vector<Chunk> chunks_;
    size_t lastChunkUsed_ = 0;
    std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace marvessa::cli
