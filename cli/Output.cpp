#include "cli/Output.h"

#include <cerrno>
#include <utility>
#include <vector>

namespace marvessa::cli {
namespace {

int LastErrorOr(int fallback) {
    return errno != 0 ? errno : fallback;
}

}  // namespace

void StreamOutput::write(std::string_view bytes) {
    errno = 0;
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out_) throw WriteError{LastErrorOr(EIO)};
}

void StreamOutput::commit() {
    errno = 0;
    out_.flush();
    if (!out_) throw WriteError{LastErrorOr(EIO)};
}

void HeldOutput::write(std::string_view bytes) {
    if (!file_ && memory_.size() + bytes.size() <= memoryLimit_) {
        memory_.append(bytes);
        return;
    }
    if (!file_) {
        errno = 0;
        file_.reset(std::tmpfile());
        if (!file_) throw WriteError{LastErrorOr(EIO)};
        write(std::exchange(memory_, {}));
    }
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
        throw WriteError{LastErrorOr(EIO)};
}

void HeldOutput::discard() {
    std::string().swap(memory_);
    file_.reset();
}

void HeldOutput::commit() {
    target_.write(memory_);
    memory_.clear();
    if (file_) {
        errno = 0;
        if (std::fflush(file_.get()) != 0) throw WriteError{LastErrorOr(EIO)};
        std::rewind(file_.get());
        std::vector<char> block(1 << 20);
        size_t got;
        while ((got = std::fread(block.data(), 1, block.size(), file_.get())) > 0)
            target_.write({block.data(), got});
        if (std::ferror(file_.get())) throw WriteError{LastErrorOr(EIO)};
        file_.reset();
    }
    target_.commit();
}

}  // namespace marvessa::cli
