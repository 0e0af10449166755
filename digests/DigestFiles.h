#pragma once

#include "digests/StandardDigest.h"
#include "encodings/BinaryText.h"

#include <iosfwd>
#include <optional>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>

namespace marvessa {

// Digests of files as sha256sum writes and checks them.
struct DigestFileOptions {
    const DigestAlgorithm* digest = nullptr;
    std::optional<std::string> hmacKey;  // raw bytes
    BinaryTextFormat output = BinaryTextFormat::LowerHex;
    // "SHA256 (FILE) = DIGEST" lines, as sha256sum --tag writes them.
    bool tagged = false;
};

// One "DIGEST  FILE" line per file ("-": `in`); a file that cannot be read is
// named on `err` and the others go on. Answers the exit status: 0, or 1 when
// a file could not be read.
int DigestFiles(std::span<const std::string> paths, const DigestFileOptions& options, std::istream& in,
                std::ostream& out, std::ostream& err);

// Verifies lists of "DIGEST  FILE" lines (" *FILE" for binary mode taken as
// well), printing "FILE: OK" or "FILE: FAILED" (or "FAILED open or read")
// like `sha256sum -c`, and a summary of failures on `err`. Answers 1 when any
// file is missing or does not match or no line was read, else 0.
int CheckDigestLists(std::span<const std::string> lists, const DigestFileOptions& options, std::istream& in,
                     std::ostream& out, std::ostream& err);

// One line of a list: read with ReadListLine, then parsed.
enum class ListLine { Read, TooLong, End };

// The next line of a list without its LF, held only up to `limit` bytes: a
// longer one is read to its end and answered TooLong, so that a list that is
// one huge line costs no memory.
ListLine ReadListLine(std::streambuf& list, std::string& line, size_t limit);

// A "DIGEST  FILE" or "DIGEST *FILE" line (a CR at the end dropped), for a
// digest of `digits` characters, or a tagged line of the algorithm named
// `algorithm` as sha256sum --tag ("SHA256 (FILE) = DIGEST") and openssl dgst
// ("SHA2-256(FILE)= DIGEST") write it; none when the line is neither.
struct DigestListLine {
    std::string_view digest;
    std::string_view path;
};
std::optional<DigestListLine> ParseDigestListLine(std::string_view line, size_t digits,
                                                  std::string_view algorithm = {});

}  // namespace marvessa
