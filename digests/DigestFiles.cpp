/*
 * Prints the digest of each named file, or its HMAC when a key is given, and checks lists of such
 * lines against the files they name. Both jobs get their digests from DigestPath, which reads a
 * block at a time, so a large file needs no more memory than a small one. Checking takes a line
 * with ReadListLine, splits it with ParseDigestListLine and compares the hex text. A file that
 * cannot be read is reported and the rest still run; the result is 1 if anything failed, else 0.
 */
#include "digests/DigestFiles.h"

#include "common/Utf8.h"

#include <cctype>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <vector>

namespace marvessa {
namespace {

constexpr size_t kReadBlock = 1 << 20;
// A digest and a path: far longer than any file name a system allows.
constexpr size_t kLongestListLine = 1 << 16;

// The digest of a whole stream, or nothing when it could not be read.
std::optional<std::string> DigestStream(std::istream& stream, const DigestFileOptions& options) {
    // Just one of the two is filled, and the loop and the return below choose by `hmac`;
    // options.digest must be set in either case.
    std::optional<StandardDigest> digest;
    std::optional<StandardHmac> hmac;
    if (options.hmacKey)
        hmac.emplace(*options.digest, *options.hmacKey);
    else
        digest.emplace(*options.digest);
    std::vector<char> block(kReadBlock);
    // The last read usually comes up short and fails the stream, but gcount still counts its
    // bytes, so they are fed before the loop tests the stream again. A file of 2.5 MiB goes in as
    // pieces of 1, 1 and 0.5 MiB; an empty one as a single empty piece.
    while (stream) {
        stream.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::string_view piece(block.data(), static_cast<size_t>(stream.gcount()));
        if (hmac)
            hmac->feed(piece);
        else
            digest->feed(piece);
    }
    // Reaching the end sets eofbit and failbit, so only badbit tells a read error from a normal
    // end. The digest of a part is then dropped.
    if (stream.bad()) return std::nullopt;
    return hmac ? hmac->finish() : digest->finish();
}

std::optional<std::string> DigestPath(const std::string& path, const DigestFileOptions& options, std::istream& in) {
    // This reads `in` to its end, so a second "-" gets the digest of no bytes.
    if (path == "-") return DigestStream(in, options);
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return DigestStream(file, options);
}

std::string Utf8(const std::u16string& text) { return EncodeUtf8(text); }

// "SHA256", "SHA3-256", "SM3": the name in upper case, as the tagged lines of
// sha256sum --tag have it.
std::string TagOf(const DigestAlgorithm& algorithm) {
    std::string tag(algorithm.name);
    for (char& c : tag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tag;
}

}  // namespace

// Bytes past `limit` are read but not stored, so memory stays bounded and the next call starts on
// the next line. With a limit of 4, "abcdef\n" leaves "abcd" and answers TooLong. The newline is
// dropped, a '\r' before it is kept.
ListLine ReadListLine(std::streambuf& list, std::string& line, size_t limit) {
    line.clear();
    bool any = false, tooLong = false;
    for (;;) {
        // Kept as an int, so that a byte FF is not taken for the end.
        const int c = list.sbumpc();
        if (c == std::char_traits<char>::eof()) break;
        any = true;
        if (c == '\n') break;
        if (line.size() < limit)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    // `any` tells an empty line, which is Read, from the end of the list; a last line without a
    // newline is Read too.
    if (!any) return ListLine::End;
    return tooLong ? ListLine::TooLong : ListLine::Read;
}

namespace {

// An algorithm's name as the tools tag lines with it, folded so that they
// compare: upper case without '-' and '/', SHA2-256 as SHA256, BLAKE2b (b2sum's
// default) as BLAKE2B512.
std::string FoldedTag(std::string_view name) {
    std::string folded;
    for (const char c : name)
        if (c != '-' && c != '/') folded += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // "SHA2-256" is "SHA2256" by now, and dropping the '2' at index 3 gives "SHA256". A plain
    // "SHA256" has six characters and fails the size test, so it stays whole.
    if (folded.starts_with("SHA2") && folded.size() >= 7 &&
        (folded.compare(4, 3, "224") == 0 || folded.compare(4, 3, "256") == 0 || folded.compare(4, 3, "384") == 0 ||
         folded.compare(4, 3, "512") == 0))
        folded.erase(3, 1);
    if (folded == "BLAKE2B") folded = "BLAKE2B512";
    if (folded == "BLAKE2S") folded = "BLAKE2S256";
    return folded;
}

// "NAME (FILE) = DIGEST" or "NAME(FILE)= DIGEST".
std::optional<DigestListLine> ParseTaggedLine(std::string_view line, size_t digits, std::string_view algorithm) {
    // The name ends at the first '(' and the digest is counted off from the end, so the path
    // between may hold parentheses itself. With 64 digits, "SHA256 (a (1).txt) = ..." has `open`
    // at 7 and gives the path "a (1).txt".
    const size_t open = line.find('(');
    if (open == std::string_view::npos || line.size() < digits) return std::nullopt;
    std::string_view name = line.substr(0, open);
    if (name.ends_with(' ')) name.remove_suffix(1);
    if (name.empty() || FoldedTag(name) != FoldedTag(algorithm)) return std::nullopt;
    const std::string_view digest = line.substr(line.size() - digits);
    std::string_view head = line.substr(0, line.size() - digits);
    if (head.ends_with(") = "))
        head.remove_suffix(4);
    else if (head.ends_with(")= "))
        head.remove_suffix(3);
    else
        return std::nullopt;
    // Refuses an empty path, as in "SHA256 () = ...".
    if (head.size() <= open + 1) return std::nullopt;
    return DigestListLine{digest, head.substr(open + 1)};
}

}  // namespace

// The answer's views point into `line` and last only as long as its content. The digest is not
// checked to be hex: other text simply never matches the computed one.
std::optional<DigestListLine> ParseDigestListLine(std::string_view line, size_t digits, std::string_view algorithm) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!algorithm.empty())
        if (std::optional<DigestListLine> tagged = ParseTaggedLine(line, digits, algorithm)) return tagged;
    // "DIGEST  FILE" or "DIGEST *FILE".
    if (line.size() < digits + 3 || line[digits] != ' ' || (line[digits + 1] != ' ' && line[digits + 1] != '*'))
        return std::nullopt;
    return DigestListLine{line.substr(0, digits), line.substr(digits + 2)};
}

int DigestFiles(std::span<const std::string> paths, const DigestFileOptions& options, std::istream& in,
                std::ostream& out, std::ostream& err) {
    int status = 0;
    for (const std::string& path : paths) {
        const std::optional<std::string> digest = DigestPath(path, options, in);
        if (!digest) {
            err << "marvessa-cli: " << path << ": cannot be read\n";
            status = 1;
            continue;
        }
        // CheckDigestLists reads two hex digits a byte, so a list meant for it needs a hex output
        // here.
        const std::string text = Utf8(EncodeBinaryText(*digest, options.output));
        if (options.tagged)
            out << TagOf(*options.digest) << " (" << path << ") = " << text << '\n';
        else
            out << text << "  " << path << '\n';
    }
    return status;
}

int CheckDigestLists(std::span<const std::string> lists, const DigestFileOptions& options, std::istream& in,
                     std::ostream& out, std::ostream& err) {
    // `unreadable` counts lists as well as listed files; `checked` counts each line that parsed,
    // even if its file could not be read.
    size_t failed = 0, unreadable = 0, malformed = 0, checked = 0;
    // Two hex digits a byte: a digest of 32 bytes takes 64.
    const size_t digits = 2 * options.digest->bytes;
    for (const std::string& list : lists) {
        std::ifstream file;
        std::istream* stream = &in;
        if (list != "-") {
            file.open(list);
            if (!file) {
                err << "marvessa-cli: " << list << ": cannot be read\n";
                ++unreadable;
                continue;
            }
            stream = &file;
        }
        std::string line;
        for (size_t number = 1;; ++number) {
            const ListLine read = ReadListLine(*stream->rdbuf(), line, kLongestListLine);
            if (read == ListLine::End) break;
            if (read == ListLine::TooLong) {
                err << "marvessa-cli: " << list << ": line " << number << " is longer than "
                    << kLongestListLine << " bytes\n";
                ++malformed;
                continue;
            }
            // An empty name turns the tagged form off, so with a key only plain lines are read.
            const std::optional<DigestListLine> parsed =
                ParseDigestListLine(line, digits, options.hmacKey ? std::string_view() : options.digest->name);
            // An empty line ends up here too and counts as malformed.
            if (!parsed) {
                ++malformed;
                continue;
            }
            const std::string expected(parsed->digest);
            const std::string path(parsed->path);
            ++checked;
            const std::optional<std::string> digest = DigestPath(path, options, in);
            if (!digest) {
                out << path << ": FAILED open or read\n";
                ++unreadable;
                continue;
            }
            std::string actual = Utf8(EncodeBinaryText(*digest, BinaryTextFormat::LowerHex));
            std::string given = expected;
            // The computed text is lower case, so a list in upper case matches as well.
            for (char& c : given) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const bool ok = actual == given;
            out << path << (ok ? ": OK\n" : ": FAILED\n");
            if (!ok) ++failed;
        }
    }
    if (malformed > 0)
        err << "marvessa-cli: WARNING: " << malformed << " line" << (malformed == 1 ? " is" : "s are")
            << " improperly formatted\n";
    if (unreadable > 0)
        err << "marvessa-cli: WARNING: " << unreadable << " listed file" << (unreadable == 1 ? "" : "s")
            << " could not be read\n";
    if (failed > 0)
        err << "marvessa-cli: WARNING: " << failed << " computed checksum" << (failed == 1 ? "" : "s")
            << " did NOT match\n";
    // Malformed lines alone only warn: three of them beside one matching file still give 0. They
    // fail the run when no line parsed at all.
    if (checked == 0 && unreadable == 0) {
        err << "marvessa-cli: no properly formatted checksum lines found\n";
        return 1;
    }
    return failed > 0 || unreadable > 0 ? 1 : 0;
}

}  // namespace marvessa
