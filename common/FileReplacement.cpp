#include "common/FileReplacement.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marvessa {
namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

std::string Directory(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename in the directory durable.
void SyncDirectory(const std::string& path) {
    const int fd = ::open(Directory(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

constexpr size_t kBufferSize = 1 << 20;

}  // namespace

std::string ResolvedPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

FileReplacement::FileReplacement(std::string path) : path_(std::move(path)) {
    struct stat original {};
    if (::stat(path_.c_str(), &original) != 0) Fail(path_);
    const size_t slash = path_.rfind('/');
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    // Hidden, and named after the file, so that a stray one left by a
    // power cut is recognised.
    std::string pattern = Directory(path_) + "/." + name + ".marvessa-XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) Fail(path_ + ": cannot create a temporary file beside it");
    temporary_ = pattern;
    if (::fchmod(fd_, original.st_mode & 07777) != 0) {
        const int error = errno;
        abandon();
        errno = error;
        Fail(path_);
    }
    // Only the owner's own group or root can keep the owner; otherwise the
    // new file is the user's, as any editor leaves it.
    if (::fchown(fd_, original.st_uid, original.st_gid) != 0 &&
        ::fchown(fd_, static_cast<uid_t>(-1), original.st_gid) != 0) {
        // Not even the group: the new file keeps the user's own, which is no loss of data.
    }
    buffer_.reserve(kBufferSize);
}

FileReplacement::~FileReplacement() {
    abandon();
}

void FileReplacement::write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBufferSize) flush();
    if (bytes.size() >= kBufferSize) {
        buffer_.assign(bytes);
        flush();
        return;
    }
    buffer_.append(bytes);
}

void FileReplacement::flush() {
    const char* p = buffer_.data();
    size_t left = buffer_.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, p, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            abandon();
            errno = error;
            Fail(path_ + ": cannot write the converted file");
        }
        p += written;
        left -= static_cast<size_t>(written);
    }
    buffer_.clear();
}

void FileReplacement::commit(const std::string& backupPath) {
    flush();
    if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
        const int error = errno;
        fd_ = -1;
        abandon();
        errno = error;
        Fail(path_ + ": cannot write the converted file");
    }
    fd_ = -1;
    if (!backupPath.empty()) {
        // A second name for the old file, put in place at once.
        const std::string link = temporary_ + ".old";
        if (::link(path_.c_str(), link.c_str()) != 0 || ::rename(link.c_str(), backupPath.c_str()) != 0) {
            const int error = errno;
            ::unlink(link.c_str());
            abandon();
            errno = error;
            Fail(backupPath + ": cannot keep the original");
        }
    }
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        abandon();
        errno = error;
        Fail(path_ + ": cannot replace it");
    }
    temporary_.clear();
    SyncDirectory(path_);
}

void FileReplacement::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace marvessa
