#include "common/FileReplacement.h"

#include "common/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Hidden, and named after the file, so that a stray one is recognised.
std::string HiddenPrefix(const std::string& path) {
    return "." + BaseName(path) + ".marvessa-";
}

// Makes a rename or a new link in the directory durable.
void SyncDirectory(const std::string& path) {
    const int fd = ::open(Directory(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

timespec Now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// Temporary files last written before this are no replacement of this run.
const timespec kProcessStart = Now();

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

constexpr char kNameCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kRandomLength = 6;  // as mkostemp's XXXXXX

std::string RandomSuffix() {
    unsigned char bytes[kRandomLength];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // Only uniqueness matters, and a taken name is tried again.
        const timespec now = Now();
        unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^ (static_cast<unsigned long>(::getpid()) << 20);
        for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(mix >>= 5);
    }
    std::string suffix;
    for (const unsigned char byte : bytes) suffix += kNameCharacters[byte % (sizeof kNameCharacters - 1)];
    return suffix;
}

// Gives an open file (unnamed or not) a new name, never replacing one:
// through /proc/self/fd, which anyone may, or AT_EMPTY_PATH, which needs
// a privilege. -1 with errno (EEXIST: the name is taken) on failure.
int LinkOpenFile(int fd, const std::string& to) {
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, proc, AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return -1;
    return ::linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH);
}

// Unnamed files are of use only where they can be linked in at the end.
bool CanLinkUnnamedFiles() {
    return ::access("/proc/self/fd", X_OK) == 0 || ::geteuid() == 0;
}

// A new file in the directory of `beside`, unnamed where the file system
// allows, else under a hidden name. Locked, so that RemoveStaleTemporaries
// leaves it alone while it is in work.
int CreateTemporary(const std::string& beside, bool& unnamed, std::string& name) {
    int fd = -1;
    if (CanLinkUnnamedFiles()) fd = ::open(Directory(beside).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    unnamed = fd >= 0;
    name.clear();
    if (fd < 0) {
        std::string pattern = Directory(beside) + "/" + HiddenPrefix(beside) + "XXXXXX";
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        name = pattern;
    }
    static_cast<void>(::flock(fd, LOCK_EX | LOCK_NB));
    return fd;
}

// The process's file-creation mask, without changing it (umask() would, for
// a moment, under every other thread).
mode_t CurrentUmask() {
    std::FILE* status = std::fopen("/proc/self/status", "re");
    unsigned mask = 022;
    if (status) {
        char line[128];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
        std::fclose(status);
    }
    return static_cast<mode_t>(mask & 0777);
}

bool WriteAll(int fd, const char* p, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, p, size, offset);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += written;
        size -= static_cast<size_t>(written);
        offset += written;
    }
    return true;
}

// Every byte of `from` to the start of `to`; false with errno on failure.
bool CopyContent(int from, int to, off_t& size) {
    std::string block(1 << 20, '\0');
    size = 0;
    for (;;) {
        const ssize_t got = ::pread(from, block.data(), block.size(), size);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        if (!WriteAll(to, block.data(), static_cast<size_t>(got), size)) return false;
        size += got;
    }
}

bool Unsupported(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

// One of getxattr's and listxattr's answers, asked again while it grows.
template <typename Ask>
bool AskGrowing(std::string& out, Ask ask) {
    for (;;) {
        const ssize_t size = ask(nullptr, 0);
        if (size < 0) return false;
        out.resize(static_cast<size_t>(size));
        const ssize_t got = ask(out.data(), out.size());
        if (got >= 0) {
            out.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
}

constexpr char kAccessAcl[] = "system.posix_acl_access";

// The extended attributes of `from`, its ACL among them, onto `to`; a file
// system without them has nothing to keep.
void CopyExtendedAttributes(int from, int to, const std::string& path) {
    std::string names;
    if (!AskGrowing(names, [from](char* list, size_t size) { return ::flistxattr(from, list, size); })) {
        if (Unsupported(errno)) return;
        Fail(path + ": cannot read its extended attributes");
    }
    bool hasAccessAcl = false;
    for (size_t start = 0; start < names.size();) {
        const std::string name(names.c_str() + start);
        start += name.size() + 1;
        if (name.empty()) continue;
        hasAccessAcl = hasAccessAcl || name == kAccessAcl;
        std::string value;
        if (!AskGrowing(value, [from, &name](char* data, size_t size) {
                return ::fgetxattr(from, name.c_str(), data, size);
            })) {
            if (errno == ENODATA) continue;  // removed meanwhile
            Fail(path + ": cannot read its extended attribute " + name);
        }
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0 && !Unsupported(errno))
            Fail(path + ": cannot keep its extended attribute " + name);
    }
    // A new file may have taken the directory's default ACL, which the
    // original did not have.
    if (!hasAccessAcl) ::fremovexattr(to, kAccessAcl);
}

// Owner, then extended attributes, then mode bits: changing the owner
// clears setuid and setgid, and an ACL sets the group bits.
void CopyMetadata(int from, int to, const std::string& path) {
    struct stat original {};
    if (::fstat(from, &original) != 0) Fail(path);
    // Only root can give a file away, and only to its own groups can a user;
    // otherwise the new file is the user's, as any editor leaves it.
    if (::fchown(to, original.st_uid, original.st_gid) != 0 &&
        ::fchown(to, static_cast<uid_t>(-1), original.st_gid) != 0) {
        // Not even the group: the new file keeps the user's own, which is no loss of data.
    }
    CopyExtendedAttributes(from, to, path);
    if (::fchmod(to, original.st_mode & 07777) != 0) Fail(path + ": cannot keep its permissions");
}

// The highest N of the existing base.N; 0 when there is none.
unsigned long HighestBackupNumber(const std::string& base) {
    DIR* directory = ::opendir(Directory(base).c_str());
    if (directory == nullptr) return 0;
    const std::string prefix = BaseName(base) + ".";
    unsigned long highest = 0;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
        const std::string_view digits = name.substr(prefix.size());
        if (digits.find_first_not_of("0123456789") != std::string_view::npos || digits.size() > 9) continue;
        highest = std::max(highest, std::strtoul(std::string(digits).c_str(), nullptr, 10));
    }
    ::closedir(directory);
    return highest;
}

// Links in the backup with `link` (0 or -1 and errno, as link(2)), taking
// the next number when another process took the one chosen.
std::string LinkBackup(const BackupName& backup, const std::function<int(const std::string&)>& link) {
    for (int attempt = 0;; ++attempt) {
        const std::string path = FreeBackupPath(backup);
        if (link(path) == 0) return path;
        if (errno != EEXIST) Fail(path + ": cannot keep the original");
        if (!backup.numbered || attempt == 100) throw BackupExistsError(path);
    }
}

constexpr size_t kBufferSize = 1 << 20;

}  // namespace

BackupExistsError::BackupExistsError(const std::string& backupPath)
    : std::runtime_error(backupPath + " already exists"), backupPath_(backupPath) {}

std::string FreeBackupPath(const BackupName& backup) {
    if (backup.numbered) return backup.base + "." + std::to_string(HighestBackupNumber(backup.base) + 1);
    struct stat status {};
    if (::lstat(backup.base.c_str(), &status) == 0) throw BackupExistsError(backup.base);
    if (errno != ENOENT) Fail(backup.base);
    return backup.base;
}

std::string ResolvedPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

FileReplacement::FileReplacement(std::string path, int original) : path_(std::move(path)), original_(original) {
    fd_ = CreateTemporary(path_, unnamed_, temporary_);
    if (fd_ < 0) Fail(path_ + ": cannot create a temporary file beside it");
    buffer_.reserve(kBufferSize);
}

FileReplacement FileReplacement::newFile(std::string path) { return FileReplacement(std::move(path), -1); }

void FileReplacement::commitNew(Existing existing) {
    flush();
    if (::fchmod(fd_, 0666 & ~CurrentUmask()) != 0) fail(path_ + ": cannot set its permissions");
    if (::fsync(fd_) != 0) fail(path_ + ": cannot write it");
    if (existing == Existing::Replace) {
        renameOver({});
        return;
    }
    // A link fails where the name is taken: nothing is replaced.
    const int linked = unnamed_ ? LinkOpenFile(fd_, path_) : ::link(temporary_.c_str(), path_.c_str());
    if (linked != 0) fail(errno == EEXIST ? path_ + ": a file of that name exists" : path_ + ": cannot create it");
    abandon();
    SyncDirectory(path_);
}

FileReplacement::~FileReplacement() {
    abandon();
}

void FileReplacement::fail(const std::string& what) {
    const int error = errno;
    abandon();
    errno = error;
    Fail(what);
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
            fail(path_ + ": cannot write the converted file");
        }
        p += written;
        left -= static_cast<size_t>(written);
    }
    buffer_.clear();
}

std::string FileReplacement::commit(const BackupName& backup) {
    flush();
    std::string backupPath;
    try {
        // After the writes, which clear setuid and setgid.
        CopyMetadata(original_, fd_, path_);
    } catch (...) {
        abandon();
        throw;
    }
    if (::fsync(fd_) != 0) fail(path_ + ": cannot write the converted file");
    if (!backup.base.empty()) {
        try {
            // The very file that was read, under its second name.
            backupPath = LinkBackup(backup, [this](const std::string& to) {
                if (LinkOpenFile(original_, to) == 0) return 0;
                return errno == EEXIST ? -1 : ::link(path_.c_str(), to.c_str());
            });
        } catch (...) {
            abandon();
            throw;
        }
    }
    renameOver(backupPath);
    return backupPath;
}

void FileReplacement::renameOver(const std::string& backupPath) {
    // From here to the rename, the only moment a kill leaves the hidden name.
    while (unnamed_) {
        const std::string name = Directory(path_) + "/" + HiddenPrefix(path_) + RandomSuffix();
        if (LinkOpenFile(fd_, name) == 0) {
            temporary_ = name;
            unnamed_ = false;
        } else if (errno != EEXIST) {
            const int error = errno;
            if (!backupPath.empty()) ::unlink(backupPath.c_str());
            errno = error;
            fail(path_ + ": cannot link in the converted file");
        }
    }
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        if (!backupPath.empty()) ::unlink(backupPath.c_str());
        errno = error;
        fail(path_ + ": cannot replace it");
    }
    temporary_.clear();
    abandon();
    SyncDirectory(path_);
}

std::string FileReplacement::commitThroughLinks(const BackupName& backup) {
    flush();
    if (::fsync(fd_) != 0) fail(path_ + ": cannot write the converted file");
    if (backup.base.empty()) {
        errno = EINVAL;
        fail(path_ + ": rewriting a file in place needs a backup");
    }
    std::string backupPath;
    {
        bool copyUnnamed = false;
        std::string copyName;
        FileDescriptor copy(CreateTemporary(path_, copyUnnamed, copyName));
        const auto discard = [&] {
            if (!copyName.empty()) ::unlink(copyName.c_str());
        };
        off_t size = 0;
        if (copy.get() < 0) fail(path_ + ": cannot create a temporary file beside it");
        try {
            if (!CopyContent(original_, copy.get(), size)) Fail(path_ + ": cannot copy the original");
            CopyMetadata(original_, copy.get(), path_);
            if (::fsync(copy.get()) != 0) Fail(path_ + ": cannot copy the original");
            backupPath = LinkBackup(backup, [&](const std::string& to) {
                return copyUnnamed ? LinkOpenFile(copy.get(), to) : ::link(copyName.c_str(), to.c_str());
            });
        } catch (...) {
            discard();
            abandon();
            throw;
        }
        discard();
        SyncDirectory(path_);
    }
    // Up to the first byte rewritten, a failure leaves the file as it was,
    // and then the backup goes too.
    const auto failUnwritten = [&](const std::string& what) {
        const int error = errno;
        ::unlink(backupPath.c_str());
        errno = error;
        fail(what);
    };
    // The same file that was read, now for writing.
    FileDescriptor target(::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    struct stat wasRead {}, opened {}, converted {};
    if (target.get() < 0 || ::fstat(target.get(), &opened) != 0 || ::fstat(original_, &wasRead) != 0 ||
        ::fstat(fd_, &converted) != 0)
        failUnwritten(path_ + ": cannot open it for writing");
    if (opened.st_dev != wasRead.st_dev || opened.st_ino != wasRead.st_ino) {
        errno = EBUSY;
        failUnwritten(path_ + ": replaced by another file meanwhile");
    }
    // Room for all of it first (the size stays), so that a full disk stops
    // it before any byte.
    if (::fallocate(target.get(), FALLOC_FL_KEEP_SIZE, 0, converted.st_size) != 0 && !Unsupported(errno) &&
        errno != EINVAL)
        failUnwritten(path_ + ": no room for the converted file");
    // Writing clears setuid and setgid: the mode is set again after it.
    off_t size = 0;
    if (!CopyContent(fd_, target.get(), size) || ::ftruncate(target.get(), size) != 0 ||
        ::fchmod(target.get(), wasRead.st_mode & 07777) != 0 || ::fsync(target.get()) != 0) {
        const int error = errno;
        abandon();
        throw PartialRewriteError(error, std::generic_category(),
                                  path_ + ": rewriting it stopped part-way; the original is in " + backupPath);
    }
    abandon();
    return backupPath;
}

void FileReplacement::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    unnamed_ = false;
}

std::vector<std::string> RemoveStaleTemporaries(const std::string& path) {
    std::vector<std::string> removed;
    const std::string directoryPath = Directory(path);
    DIR* directory = ::opendir(directoryPath.c_str());
    if (directory == nullptr) return removed;
    const int directoryFd = ::dirfd(directory);
    const std::string prefix = HiddenPrefix(path);
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        std::string_view rest = name.substr(prefix.size());
        if (rest.ends_with(".old")) rest.remove_suffix(4);  // an older version's backup link
        if (rest.size() != kRandomLength || rest.find_first_not_of(kNameCharacters) != std::string_view::npos)
            continue;
        struct stat status {};
        if (::fstatat(directoryFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
            !Before(status.st_mtim, kProcessStart))
            continue;
        FileDescriptor file(
            ::openat(directoryFd, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
        struct stat opened {};
        if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || opened.st_ino != status.st_ino ||
            ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (::unlinkat(directoryFd, entry->d_name, 0) == 0)
            removed.push_back(directoryPath + "/" + std::string(name));
    }
    ::closedir(directory);
    return removed;
}

}  // namespace marvessa
