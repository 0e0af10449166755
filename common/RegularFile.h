#pragma once

#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace marvessa {

// An open file descriptor, closed with its owner.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1);

  private:
    int fd_ = -1;
};

// A name that is no regular file: a named pipe, a directory, a device...
class NotRegularFileError : public std::runtime_error {
  public:
    NotRegularFileError(const std::string& path, mode_t type);
    const std::string& path() const { return path_; }
    mode_t type() const { return type_; }

  private:
    std::string path_;
    mode_t type_;
};

// "a named pipe", "a directory"...: what a file of that type is.
const char* FileTypeName(mode_t mode);

// Opens a regular file for reading, and its status. The open never waits (a
// named pipe with no writer, a device) and the type is checked before any
// read: anything but a regular file is a NotRegularFileError naming it.
// Reads block again as usual. Throws std::system_error naming the path when
// it cannot be opened.
FileDescriptor OpenRegularFile(const std::string& path, struct stat& status);

}  // namespace marvessa
