// hash --check's list reader: lines come back as they were written, none
// longer than the limit, and the parser takes only "DIGEST  FILE", "DIGEST
// *FILE" and tagged lines.
#include "digests/DigestFiles.h"

#include <sstream>
#include <string>

namespace {

using namespace marvessa;

void Require(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t limit = 1 + data[0] % 64;
    const size_t digits = data[1] % 8;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::istringstream list(text);
    std::string line, rebuilt;
    size_t lines = 0;
    for (ListLine read; (read = ReadListLine(*list.rdbuf(), line, limit)) != ListLine::End;) {
        ++lines;
        Require(line.size() <= limit);
        if (read == ListLine::Read) rebuilt += line + "\n";
        const std::optional<DigestListLine> parsed = ParseDigestListLine(line, digits, "sha256");
        if (!parsed) continue;
        Require(parsed->digest.size() == digits);
        Require(!parsed->path.empty());
        std::string_view text(line);
        if (text.ends_with('\r')) text.remove_suffix(1);
        const bool plain = text.compare(0, digits, parsed->digest) == 0 && text[digits] == ' ' &&
                           (text[digits + 1] == ' ' || text[digits + 1] == '*');
        // Otherwise "SHA256 (FILE) = DIGEST" or "SHA2-256(FILE)= DIGEST".
        Require(plain || (text.ends_with(parsed->digest) && text.find('(') < text.size() - digits));
    }
    // Without a line over the limit, the lines are the text again.
    if (text.find_first_not_of('\n') == std::string::npos || rebuilt.size() >= text.size())
        Require(rebuilt == text || rebuilt == text + "\n");
    Require(lines <= text.size());
    return 0;
}
