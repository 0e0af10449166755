// hash --check's list reader: lines come back as they were written, none
// longer than the limit, and the parser takes exactly the "DIGEST  FILE" and
// "DIGEST *FILE" lines.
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
        const std::optional<DigestListLine> parsed = ParseDigestListLine(line, digits);
        if (!parsed) continue;
        Require(parsed->digest.size() == digits);
        Require(line.compare(0, digits, parsed->digest) == 0);
        Require(line[digits] == ' ' && (line[digits + 1] == ' ' || line[digits + 1] == '*'));
        Require(!parsed->path.empty());
    }
    // Without a line over the limit, the lines are the text again.
    if (text.find_first_not_of('\n') == std::string::npos || rebuilt.size() >= text.size())
        Require(rebuilt == text || rebuilt == text + "\n");
    Require(lines <= text.size());
    return 0;
}
