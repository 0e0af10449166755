#pragma once

#include "encodings/TextEncoding.h"
#include "files/EncodingDetector.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marvessa {

// A suffix a backup's name can take: not empty, and no "/" that would put the
// backup in another folder.
bool IsBackupSuffix(std::string_view suffix);

struct FileConversionOptions {
    std::optional<TextEncoding> from;  // none: detect
    std::string backupSuffix;          // empty: keep no backup
    bool dryRun = false;
    bool numberedBackups = false;  // FILE SUFFIX.1, .2...: never "already exists"
    // A file with several hard links is rewritten in place, so that every
    // name of it sees the result; without this it is refused, since
    // replacing it would split it from its other names. Needs a backup.
    bool keepHardLinks = false;
    // Write a code page's user-defined codes as the private-use characters
    // they read as; refused by default, since no font shows them.
    bool allowPrivateUse = false;
};

struct FileConversionResult {
    enum class Outcome {
        Converted,
        WouldConvert,  // a dry run that would convert it
        AlreadyUtf8,   // left as it is, modification time included
        Refused,       // not lossless text in the encoding, or binary: left as it is
        Failed,        // cannot be read or replaced: left as it is
    };
    // Why a Failed file failed, where the window says it in its own words.
    enum class Failure {
        Other,
        NotRegularFile,  // a named pipe, a directory, a device...
        BackupExists,    // backupPath is in the way
        SeveralLinks,    // hard-linked, and keepHardLinks not given
        PartialRewrite,  // a rewrite through links stopped part-way: the original is in backupPath
    };
    Outcome outcome = Outcome::Failed;
    Failure failure = Failure::Other;
    TextEncoding encoding = TextEncoding::Ascii;
    double confidence = 0;
    std::optional<uint64_t> offset;  // Refused: the first offending byte
    std::string message;             // Refused, Failed: why
    std::string backupPath;          // Converted: where the original is; see Failure
    // Temporary files an earlier, interrupted conversion left, now removed.
    std::vector<std::string> removedTemporaries;
    // Refused: what kind of bytes stopped it.
    enum class Refusal { None, NotText, Binary, PrivateUse, MixedEncodings };
    Refusal refusal = Refusal::None;
    char32_t privateUse = 0;  // PrivateUse: the character
    // MixedEncodings: the encodings before and after `offset`.
    TextEncoding changedFrom = TextEncoding::Ascii;
    TextEncoding changedTo = TextEncoding::Ascii;
};

// Converts a file to UTF-8 in place, losslessly or not at all: the whole file
// is converted into a temporary file beside it (FileReplacement) that replaces
// it only once every byte went through. A file already in UTF-8 is only
// checked. Only regular files are read, and never a named pipe waited on. A
// backup never replaces a file: an existing one fails the conversion before
// anything is written. A file whose parts read as different encodings is
// refused unless `from` says which to read. Never throws for the file's own
// faults; they are in the result.
FileConversionResult ConvertFileToUtf8(const std::string& path,
                                       const FileConversionOptions& options = {});

// The encoding of a file from its first bytes; Failed in `outcome` when it
// cannot be read.
FileConversionResult DetectFileEncoding(const std::string& path);

}  // namespace marvessa
