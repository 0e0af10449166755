/*
 * Opens a path for reading and hands it on only if it is a regular file, with an owner that closes
 * the descriptor on every way out, exceptions included. OpenRegularFile asks the open descriptor
 * for its type, not the name, so the file checked is the file read even if the name is pointed
 * elsewhere meanwhile.
 */
#include "common/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace marvessa {

// `fd` must not be the descriptor already held: it would be closed and then kept.
void FileDescriptor::reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

const char* FileTypeName(mode_t mode) {
    switch (mode & S_IFMT) {
        case S_IFIFO: return "a named pipe";
        case S_IFDIR: return "a directory";
        case S_IFCHR: return "a character device";
        case S_IFBLK: return "a block device";
        case S_IFSOCK: return "a socket";
        case S_IFLNK: return "a symbolic link";
        case S_IFREG: return "a regular file";
        default: return "a special file";
    }
}

NotRegularFileError::NotRegularFileError(const std::string& path, mode_t type)
    : std::runtime_error(path + ": not a regular file (" + FileTypeName(type) + ")"),
      path_(path),
      type_(type & S_IFMT) {}

FileDescriptor OpenRegularFile(const std::string& path, struct stat& status) {
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) throw std::system_error(errno, std::generic_category(), path);
    if (::fstat(file.get(), &status) != 0) throw std::system_error(errno, std::generic_category(), path);
    if (!S_ISREG(status.st_mode)) throw NotRegularFileError(path, status.st_mode);
    // Only O_NONBLOCK is cleared; the other status flags go back as they were read.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), path);
    return file;
}

}  // namespace marvessa
