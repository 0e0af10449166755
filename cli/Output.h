#pragma once

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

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
// in memory up to a limit, beyond it in an unlinked temporary file.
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

    Output& target_;
    size_t memoryLimit_;
    std::string memory_;
    std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace marvessa::cli
