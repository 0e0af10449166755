#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace marvessa {

// A backup that would take the name of an existing file: backups never
// replace anything.
class BackupExistsError : public std::runtime_error {
  public:
    explicit BackupExistsError(const std::string& backupPath);
    const std::string& backupPath() const { return backupPath_; }

  private:
    std::string backupPath_;
};

// A rewrite in place that stopped part-way: the file is incomplete, and the
// backup holds the original.
class PartialRewriteError : public std::system_error {
  public:
    using std::system_error::system_error;
};

// Where to keep the original: `base` itself, or with `numbered`, the first of
// base.1, base.2... past the highest number already there (as
// `cp --backup=numbered` counts). Empty `base`: no backup.
struct BackupName {
    std::string base;
    bool numbered = false;
};

// The name the backup would take now; throws BackupExistsError when `base`
// exists and the backups are not numbered.
std::string FreeBackupPath(const BackupName& backup);

// A new content for an existing file that replaces the old one all at once.
// It is written to an unnamed file in the same directory (O_TMPFILE), flushed
// to the disk, given a hidden name beside the file and at once renamed over
// it: whenever the process stops, the file is either the old one or the
// whole new one, and a kill leaves nothing behind. Where the file system has
// no unnamed files, the new content is written under the hidden name
// `.NAME.marvessa-XXXXXX` from the start; RemoveStaleTemporaries clears
// those a killed run left. The new file keeps the old one's owner (where
// allowed), extended attributes and ACLs, and mode bits, set in that order
// so that changing the owner does not clear setuid and setgid.
class FileReplacement {
  public:
    // `original` is the open file being replaced, whose metadata the new file
    // takes; it must stay open until commit. Throws std::system_error when
    // the new file cannot be made.
    FileReplacement(std::string path, int original);
    ~FileReplacement();  // abandons the replacement unless committed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // A file that may not exist yet: written the same way, then linked in
    // under its name (never replacing a file) or, when the user has agreed to
    // replace one, renamed over it. Its mode is the user's default.
    enum class Existing { Refuse, Replace };
    static FileReplacement newFile(std::string path);
    void commitNew(Existing existing);

    void write(std::string_view bytes);
    // Flushes and renames over the file; with a backup, the old file first
    // takes the backup's name too (a hard link, never replacing a file).
    // Returns the backup's path, empty without one.
    std::string commit(const BackupName& backup = {});
    // For a file with several hard links, which renaming would split: a copy
    // of the original is made as the backup (required: the rewrite is not
    // atomic, and the backup holds the original until it is whole), then the
    // file's own content is rewritten from the new one, so every name of it
    // sees the result. Returns the backup's path.
    std::string commitThroughLinks(const BackupName& backup);
    void abandon();

  private:
    void flush();
    void renameOver(const std::string& backupPath);
    [[noreturn]] void fail(const std::string& what);

    std::string path_;
    int original_ = -1;
    int fd_ = -1;
    bool unnamed_ = false;   // O_TMPFILE: no name until commit
    std::string temporary_;  // its hidden name, once it has one
    std::string buffer_;
};

// Removes the hidden temporary files that earlier, interrupted replacements
// of `path` left beside it: `.NAME.marvessa-XXXXXX` (and `...XXXXXX.old`),
// regular files of this user, last written before this process started and
// not locked by a replacement still in work. Returns the names removed.
std::vector<std::string> RemoveStaleTemporaries(const std::string& path);

// The path a name refers to after following symbolic links, so that the
// replacement replaces the file and not the link; the name itself when it
// cannot be resolved.
std::string ResolvedPath(const std::string& path);

}  // namespace marvessa
