/*
 * Reads a file in blocks, finds or takes its encoding, and rewrites it as UTF-8. Detection and
 * conversion share InputFile and TakeDetection, which fill one result that also carries refusals
 * and failures. With no encoding given, the file is read twice: Detect stops once it has seen
 * enough, then the input is rewound and converted while PartReadingCheck watches the later blocks.
 * Output goes to a FileReplacement that is committed only after the last block, so an early return
 * or exception never reaches the commit.
 */
#include "repair/FileConversion.h"

#include "common/FileReplacement.h"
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

constexpr size_t kBlockSize = 1 << 20;

class InputFile {
  public:
    explicit InputFile(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw std::system_error(errno, std::generic_category(), path);
        struct stat status {};
        if (::fstat(fd_, &status) != 0) throw std::system_error(errno, std::generic_category(), path);
        // Conversion may have to seek back to the start after detection, which a pipe cannot do.
        if (!S_ISREG(status.st_mode))
            throw std::system_error(EINVAL, std::generic_category(), path + ": not a regular file");
    }
    ~InputFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The next block; empty at the end.
    std::string_view read(const std::string& path) {
        // One buffer serves every call, so the view returned lasts only until the next read.
        buffer_.resize(kBlockSize);
        for (;;) {
            const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
            if (got >= 0) return std::string_view(buffer_.data(), static_cast<size_t>(got));
            // A read interrupted by a signal is tried again; other errors are thrown with the path
            // in their text.
            if (errno != EINTR) throw std::system_error(errno, std::generic_category(), path);
        }
    }
    // Must come between detection and conversion, or the blocks detection consumed would be
    // missing from the output.
    void rewind(const std::string& path) {
        if (::lseek(fd_, 0, SEEK_SET) != 0) throw std::system_error(errno, std::generic_category(), path);
    }

  private:
    int fd_ = -1;
    std::string buffer_;
};

// The flag given to finish tells whether the whole file was seen: true at its end, false when the
// detector wanted no more blocks. An empty file goes straight to finish(true).
Detection Detect(InputFile& input, const std::string& path) {
    EncodingDetector detector;
    for (;;) {
        const std::string_view block = input.read(path);
        if (block.empty()) return detector.finish(true);
        if (!detector.feed(block)) return detector.finish(false);
    }
}

// Takes the result by value, so the encoding and confidence found before the error stay in what
// the caller gets.
FileConversionResult Refused(FileConversionResult result, const UnconvertibleError& error) {
    using Reason = UnconvertibleError::Reason;
    using Refusal = FileConversionResult::Refusal;
    result.outcome = Outcome::Refused;
    result.offset = error.offset();
    result.message = error.what();
    result.refusal = error.reason() == Reason::Binary       ? Refusal::Binary
                     : error.reason() == Reason::PrivateUse ? Refusal::PrivateUse
                                                            : Refusal::NotText;
    result.privateUse = error.character();
    return result;
}

FileConversionResult Failed(FileConversionResult result, const std::exception& error) {
    result.outcome = Outcome::Failed;
    result.message = error.what();
    return result;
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
    if (detection.changeOffset) {
        result.offset = detection.changeOffset;
        result.changedFrom = detection.changedFrom;
        result.changedTo = detection.changedTo;
        result.message = MixedEncodingsMessage(detection);
        // Detection alone reports the change of encoding but leaves the outcome to the caller;
        // conversion refuses, since one converter reads the whole file as one encoding.
        if (!refuseMixed) return false;
        result.outcome = Outcome::Refused;
        result.refusal = FileConversionResult::Refusal::MixedEncodings;
        return true;
    }
    return false;
}

}  // namespace

FileConversionResult DetectFileEncoding(const std::string& path) {
    FileConversionResult result;
    try {
        InputFile input(path);
        if (!TakeDetection(result, Detect(input, path), false))
            result.outcome = IsUtf8Family(result.encoding) ? Outcome::AlreadyUtf8 : Outcome::WouldConvert;
    } catch (const std::system_error& error) {
        return Failed(result, error);
    }
    return result;
}

FileConversionResult ConvertFileToUtf8(const std::string& path, const FileConversionOptions& options) {
    FileConversionResult result;
    try {
        // Opening, replacing and naming the backup all use the resolved target; the path as given
        // only labels errors from here on.
        const std::string target = ResolvedPath(path);
        InputFile input(target);
        if (options.from) {
            result.encoding = *options.from;
            result.confidence = 1;
        } else {
            if (TakeDetection(result, Detect(input, path), true)) return result;
            input.rewind(path);
        }
        ToUtf8Converter converter(result.encoding, options.allowPrivateUse);
        // A detected encoding must hold for the parts beyond the sample too.
        std::optional<PartReadingCheck> parts;
        if (!options.from) parts.emplace(result.encoding);
        // TakeDetection overwrites the confidence with that of the change, so the value from the
        // first detection is put back. True means the conversion has to stop.
        const auto changed = [&](const std::optional<Detection>& change) {
            const double confidence = result.confidence;
            if (change) TakeDetection(result, *change, true);
            result.confidence = confidence;
            return change.has_value();
        };
        std::string converted;
        // A dry run and a file already in UTF-8 still pass through the whole loop, so they meet
        // the same refusals as a real conversion, but nothing is written.
        const bool writes = !IsUtf8Family(result.encoding) && !options.dryRun;
        std::optional<FileReplacement> replacement;
        if (writes) replacement.emplace(target);
        for (;;) {
            const std::string_view block = input.read(path);
            converted.clear();
            // The check sees each block before the converter does; the empty block at the end
            // makes it judge what it still holds.
            if (parts && changed(block.empty() ? parts->finish() : parts->feed(block)))
                return result;
            if (block.empty()) {
                // The converter may still have output to give at the end, so this is written
                // before the commit.
                converter.finish(converted);
                if (replacement) replacement->write(converted);
                break;
            }
            converter.convert(block, converted);
            if (replacement) replacement->write(converted);
        }
        if (IsUtf8Family(result.encoding)) {
            result.outcome = Outcome::AlreadyUtf8;
        } else if (options.dryRun) {
            result.outcome = Outcome::WouldConvert;
        } else {
            // The backup's name is the target plus the suffix: "a.txt" with ".bak" gives
            // "a.txt.bak". An empty suffix passes an empty name.
            replacement->commit(options.backupSuffix.empty() ? std::string()
                                                             : target + options.backupSuffix);
            result.outcome = Outcome::Converted;
        }
    } catch (const UnconvertibleError& error) {
        return Refused(result, error);
    } catch (const std::system_error& error) {
        return Failed(result, error);
    }
    return result;
}

}  // namespace marvessa
