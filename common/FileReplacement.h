#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace marvessa {

// A new content for an existing file that replaces the old one all at once:
// written to a temporary file beside it (same directory, so same file
// system), flushed to the disk, then renamed over it. Whenever the process
// stops, the file is either the old one or the whole new one; the temporary
// file goes away on every error and when the replacement is abandoned. The
// new file keeps the old one's permission bits and, where allowed, owner.
class FileReplacement {
  public:
    // Throws std::system_error when the temporary file cannot be made.
    explicit FileReplacement(std::string path);
    ~FileReplacement();  // abandons the replacement unless committed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void write(std::string_view bytes);
    // Flushes and renames over the file; with a backup name, the old file
    // stays under that name (replacing what was there).
    void commit(const std::string& backupPath = {});
    void abandon();

    const std::string& temporaryPath() const { return temporary_; }

  private:
    void flush();

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    std::string buffer_;
};

// The path a name refers to after following symbolic links, so that the
// replacement replaces the file and not the link; the name itself when it
// cannot be resolved.
std::string ResolvedPath(const std::string& path);

}  // namespace marvessa
