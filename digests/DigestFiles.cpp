#include "digests/DigestFiles.h"

#include "common/Utf8.h"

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
    std::optional<StandardDigest> digest;
    std::optional<StandardHmac> hmac;
    if (options.hmacKey)
        hmac.emplace(*options.digest, *options.hmacKey);
    else
        digest.emplace(*options.digest);
    std::vector<char> block(kReadBlock);
    while (stream) {
        stream.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::string_view piece(block.data(), static_cast<size_t>(stream.gcount()));
        if (hmac)
            hmac->feed(piece);
        else
            digest->feed(piece);
    }
    if (stream.bad()) return std::nullopt;
    return hmac ? hmac->finish() : digest->finish();
}

std::optional<std::string> DigestPath(const std::string& path, const DigestFileOptions& options, std::istream& in) {
    if (path == "-") return DigestStream(in, options);
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return DigestStream(file, options);
}

std::string Utf8(const std::u16string& text) { return EncodeUtf8(text); }

}  // namespace

ListLine ReadListLine(std::streambuf& list, std::string& line, size_t limit) {
    line.clear();
    bool any = false, tooLong = false;
    for (;;) {
        const int c = list.sbumpc();
        if (c == std::char_traits<char>::eof()) break;
        any = true;
        if (c == '\n') break;
        if (line.size() < limit)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    if (!any) return ListLine::End;
    return tooLong ? ListLine::TooLong : ListLine::Read;
}

std::optional<DigestListLine> ParseDigestListLine(std::string_view line, size_t digits) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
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
        out << Utf8(EncodeBinaryText(*digest, options.output)) << "  " << path << '\n';
    }
    return status;
}

int CheckDigestLists(std::span<const std::string> lists, const DigestFileOptions& options, std::istream& in,
                     std::ostream& out, std::ostream& err) {
    size_t failed = 0, unreadable = 0, malformed = 0, checked = 0;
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
            const std::optional<DigestListLine> parsed = ParseDigestListLine(line, digits);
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
    if (checked == 0 && unreadable == 0) {
        err << "marvessa-cli: no properly formatted checksum lines found\n";
        return 1;
    }
    return failed > 0 || unreadable > 0 ? 1 : 0;
}

}  // namespace marvessa
