/*
 * Writes a byte string out as a whole file and flushes it to the disk before returning. Without
 * replace, the file is created exclusively under its own name; with it, a temporary file in the
 * same directory is filled and then renamed over the path. A failure after the file is made
 * unlinks it and throws.
 */
#include "common/NewFile.h"

#include "common/Errors.h"
#include "common/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace marvessa {
namespace {

[[noreturn]] void Fail(const std::string& path, const char* what, int error) {
    ThrowError("'" + path + "' " + what + ": " + std::strerror(error));
}

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
    // write may take less than it was given, so the rest goes round again; a call interrupted by a
    // signal is repeated.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail(path, "could not be written", errno);
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    if (::fsync(fd) != 0) Fail(path, "could not be written", errno);
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void WriteNewFile(const std::string& path, std::string_view bytes, mode_t mode, bool replace) {
    if (!replace) {
        // Opened outside the try below: when the name is already taken, the file there is not ours
        // and must not be unlinked.
        FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (file.get() < 0) {
            if (errno == EEXIST) ThrowError("'" + path + "' exists; --force replaces it");
            Fail(path, "could not be created", errno);
        }
        try {
            WriteAll(file.get(), bytes, path);
            const int fd = file.release();
            if (::close(fd) != 0) Fail(path, "could not be written", errno);
        } catch (...) {
            ::unlink(path.c_str());
            throw;
        }
        return;
    }
    std::string temporary = DirectoryOf(path) + "/.marvessa-new-XXXXXX";
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));  // mode 0600
    if (file.get() < 0) Fail(path, "could not be created beside", errno);
    try {
        // Unlike the mode given to open above, this one is not narrowed by the umask.
        if (::fchmod(file.get(), mode) != 0) Fail(path, "could not be given its mode", errno);
        WriteAll(file.get(), bytes, path);
        const int fd = file.release();
        if (::close(fd) != 0) Fail(path, "could not be written", errno);
        if (::rename(temporary.c_str(), path.c_str()) != 0) Fail(path, "could not be replaced", errno);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

}  // namespace marvessa
