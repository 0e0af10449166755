/*
 * Detects the encoding of one file on disk, or converts the file to UTF-8, and reports the outcome
 * as a FileConversionResult, into which the expected exceptions are turned as well. A conversion
 * reads the file through one descriptor, once to detect unless the encoding is given, then from
 * the start to convert block by block into a replacement that is committed only after the last
 * block. Dry runs and files already in UTF-8 take the same loop without a replacement, so bytes
 * that cannot be converted still show up.
 */
#include "files/FileConversion.h"

#include "common/FileReplacement.h"
#include "common/RegularFile.h"
#include "encodings/ToUtf8Converter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace marvessa {
namespace {

using Outcome = FileConversionResult::Outcome;
using Failure = FileConversionResult::Failure;

// At 1 MiB, four full blocks fill the detector's largest sample.
constexpr size_t kBlockSize = 1 << 20;

class InputFile {
  public:
    explicit InputFile(const std::string& path) : file_(OpenRegularFile(path, status_)) {}

    int fd() const { return file_.get(); }
    // Its hard links now (a stale temporary may have been one).
    nlink_t links(const std::string& path) {
        if (::fstat(file_.get(), &status_) != 0) throw std::system_error(errno, std::generic_category(), path);
        return status_.st_nlink;
    }

    // The next block; empty at the end.
    std::string_view read(const std::string& path) {
        // The view points into buffer_, which the next call overwrites, so a block must be used up
        // before reading on. A short read is passed on as it is; only zero bytes mean the end.
        buffer_.resize(kBlockSize);
        for (;;) {
            const ssize_t got = ::read(file_.get(), buffer_.data(), buffer_.size());
            if (got >= 0) return std::string_view(buffer_.data(), static_cast<size_t>(got));
            // A signal that arrives before any data is no error: the read is tried again.
            if (errno != EINTR) throw std::system_error(errno, std::generic_category(), path);
        }
    }
    void rewind(const std::string& path) {
        if (::lseek(file_.get(), 0, SEEK_SET) != 0) throw std::system_error(errno, std::generic_category(), path);
    }

  private:
    // Must stay declared before file_: members are initialized in this order, and opening file_ is
    // handed status_, which has to exist by then.
    struct stat status_ {};
    FileDescriptor file_;
    std::string buffer_;
};

// An empty block means the whole file was fed, so a character cut at its end is an error; if the
// detector stops earlier, the cut is just where the sample ends. The file position stays where
// reading stopped, so a second pass has to rewind.
Detection Detect(InputFile& input, const std::string& path) {
    EncodingDetector detector;
    for (;;) {
        const std::string_view block = input.read(path);
        if (block.empty()) return detector.finish(true);
        if (!detector.feed(block)) return detector.finish(false);
    }
}

FileConversionResult Refused(FileConversionResult result, const UnconvertibleError& error) {
    using Reason = UnconvertibleError::Reason;
    using Refusal = FileConversionResult::Refusal;
    result.outcome = Outcome::Refused;
    result.offset = error.offset();
    result.message = error.what();
    // A reason other than these two is reported as NotText, including one added later without a
    // case here.
    result.refusal = error.reason() == Reason::Binary       ? Refusal::Binary
                     : error.reason() == Reason::PrivateUse ? Refusal::PrivateUse
                                                            : Refusal::NotText;
    result.privateUse = error.character();
    return result;
}

FileConversionResult Failed(FileConversionResult result, const std::exception& error,
                            Failure failure = Failure::Other) {
    result.outcome = Outcome::Failed;
    result.failure = failure;
    result.message = error.what();
    return result;
}

FileConversionResult Failed(FileConversionResult result, std::string message, Failure failure) {
    result.outcome = Outcome::Failed;
    result.failure = failure;
    result.message = std::move(message);
    return result;
}

FileConversionResult BackupExists(FileConversionResult result, const std::string& path,
                                  const BackupExistsError& error) {
    result.backupPath = error.backupPath();
    return Failed(std::move(result),
                  path + ": the backup " + error.backupPath() + " already exists (a backup never replaces a file)",
                  Failure::BackupExists);
}

// Renaming the new content over a file with other names would leave them
// with the old one: the file is rewritten in place when asked, else refused.
std::optional<FileConversionResult> CheckLinks(const FileConversionResult& result, const std::string& path,
                                               nlink_t links, const FileConversionOptions& options) {
    // No value means go on. With 3 links, the file is refused without keepHardLinks, and refused
    // with it if the backup suffix is empty; with both set it passes. A single link passes
    // whatever the options.
    if (links <= 1) return std::nullopt;
    const std::string count = std::to_string(links);
    if (!options.keepHardLinks)
        return Failed(result,
                      path + ": has " + count +
                          " hard links, which replacing it would split (keeping them rewrites it "
                          "in place, with a backup)",
                      Failure::SeveralLinks);
    if (options.backupSuffix.empty())
        return Failed(result, path + ": has " + count + " hard links; rewriting it in place needs a backup",
                      Failure::SeveralLinks);
    return std::nullopt;
}

// The detection's encoding and confidence; true when it found the file binary
// (or of mixed encodings, with `refuseMixed`), and then the result is a
// refusal that says where.
bool TakeDetection(FileConversionResult& result, const Detection& detection, bool refuseMixed) {
    result.encoding = detection.encoding;
    result.confidence = detection.confidence;
    if (detection.binary) {
        result.outcome = Outcome::Refused;
        result.refusal = FileConversionResult::Refusal::Binary;
        result.offset = detection.offset;
        result.message = BinaryDataMessage(detection.offset);
        return true;
    }
    // The details are filled in before refuseMixed is looked at, so a caller that does not refuse
    // still learns where the reading changes.
    if (detection.changeOffset) {
        result.offset = detection.changeOffset;
        result.changedFrom = detection.changedFrom;
        result.changedTo = detection.changedTo;
        result.message = MixedEncodingsMessage(detection);
        if (!refuseMixed) return false;
        result.outcome = Outcome::Refused;
        result.refusal = FileConversionResult::Refusal::MixedEncodings;
        return true;
    }
    return false;
}

}  // namespace

// A slash would make the suffix name a path in another directory, and an empty suffix stands for
// no backup at all.
bool IsBackupSuffix(std::string_view suffix) {
    return !suffix.empty() && suffix.find('/') == std::string_view::npos;
}

// Judges by the detector's sample alone. A mixed file is not refused here: its outcome follows
// from the encoding, with the change's offset and message beside it.
FileConversionResult DetectFileEncoding(const std::string& path) {
    FileConversionResult result;
    try {
        InputFile input(path);
        if (!TakeDetection(result, Detect(input, path), false))
            result.outcome = IsUtf8Family(result.encoding) ? Outcome::AlreadyUtf8 : Outcome::WouldConvert;
    } catch (const NotRegularFileError& error) {
        return Failed(result, error, Failure::NotRegularFile);
    } catch (const std::system_error& error) {
        return Failed(result, error);
    }
    return result;
}

FileConversionResult ConvertFileToUtf8(const std::string& path, const FileConversionOptions& options) {
    // Declared outside the try so that the handlers can pass on what was already filled in, such
    // as the encoding and the removed temporaries.
    FileConversionResult result;
    try {
        const std::string target = ResolvedPath(path);
        InputFile input(target);
        // Has to precede the link count: a file with one name and a leftover link to it would
        // count 2 and could be refused by CheckLinks. A dry run removes nothing.
        if (!options.dryRun) result.removedTemporaries = RemoveStaleTemporaries(target);
        if (options.from) {
            result.encoding = *options.from;
            result.confidence = 1;
        } else {
            if (TakeDetection(result, Detect(input, path), true)) return result;
            // Detection has moved the shared descriptor forward; without this the conversion would
            // miss the start of the file.
            input.rewind(path);
        }
        const bool utf8 = IsUtf8Family(result.encoding);
        const nlink_t links = input.links(path);
        const BackupName backup{options.backupSuffix.empty() ? std::string() : target + options.backupSuffix,
                                options.numberedBackups};
        if (!utf8) {
            if (auto refused = CheckLinks(result, path, links, options)) return *refused;
            // Before any work: an existing backup stops it.
            if (!backup.base.empty()) FreeBackupPath(backup);
        }
        ToUtf8Converter converter(result.encoding, options.allowPrivateUse);
        // A detected encoding must hold for the parts beyond the sample too.
        std::optional<PartReadingCheck> parts;
        if (!options.from) parts.emplace(result.encoding);
        // TakeDetection overwrites the confidence with the change's own, so the one from the first
        // detection is put back.
        const auto changed = [&](const std::optional<Detection>& change) {
            const double confidence = result.confidence;
            if (change) TakeDetection(result, *change, true);
            result.confidence = confidence;
            return change.has_value();
        };
        std::string converted;
        std::optional<FileReplacement> replacement;
        // Stays empty for UTF-8 input and dry runs, and the loop then converts only to find
        // errors.
        if (!utf8 && !options.dryRun) replacement.emplace(target, input.fd());
        for (;;) {
            const std::string_view block = input.read(path);
            converted.clear();
            // Checked before the block is converted, so that a change found in it is reported as
            // mixed encodings rather than as a byte the converter cannot read. Returning here
            // skips the commit.
            if (parts && changed(block.empty() ? parts->finish() : parts->feed(block)))
                return result;
            if (block.empty()) {
                // The converter may still hold a character cut by the last block, so its end has
                // to be handled before any commit.
                converter.finish(converted);
                if (replacement) replacement->write(converted);
                break;
            }
            converter.convert(block, converted);
            if (replacement) replacement->write(converted);
        }
        // Reached only after the converter has read the whole file without throwing, not on the
        // detection's word alone.
        if (utf8) {
            result.outcome = Outcome::AlreadyUtf8;
        } else if (options.dryRun) {
            result.outcome = Outcome::WouldConvert;
        } else {
            // More than one link gets this far only with keepHardLinks and a backup suffix, as
            // CheckLinks saw to, so the in-place rewrite has a backup name. A plain commit may
            // have none.
            result.backupPath = links > 1 ? replacement->commitThroughLinks(backup) : replacement->commit(backup);
            result.outcome = Outcome::Converted;
        }
    } catch (const UnconvertibleError& error) {
        return Refused(result, error);
    } catch (const NotRegularFileError& error) {
        // Named as given, not as resolved.
        return Failed(result, NotRegularFileError(path, error.type()), Failure::NotRegularFile);
    } catch (const BackupExistsError& error) {
        return BackupExists(result, path, error);
    } catch (const PartialRewriteError& error) {
        return Failed(result, error, Failure::PartialRewrite);
    } catch (const std::system_error& error) {
        return Failed(result, error);
    }
    return result;
}

}  // namespace marvessa
