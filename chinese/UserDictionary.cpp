/*
 * Reads a file of terms and replacements into memory and turns it into an index that finds the
 * longest term at the start of a text. Loading hands the bytes to the parser, which throws at the
 * first bad line, so a caller gets either a whole dictionary or an exception. Once all lines are
 * in, the parser sorts the entries and the code points, and both lookups depend on that order. The
 * text variant shares the file reading but checks only the encoding, not the lines.
 */
#include "chinese/UserDictionary.h"

#include "common/Errors.h"
#include "common/RegularFile.h"
#include "common/Surrogates.h"
#include "common/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>

namespace marvessa {
namespace {

std::u16string Utf16(std::string_view utf8) {
    return DecodeUtf8(utf8, Utf8Policy::Lenient);
}

[[noreturn]] void LineError(std::string_view name, size_t line, std::u16string_view message) {
    throw OperationError(Utf16(name) + u":" + Utf16(std::to_string(line)) + u": " +
                         std::u16string(message));
}

void AddCodePoints(std::u16string_view units, std::vector<char32_t>& out) {
    for (size_t i = 0; i < units.size();) out.push_back(NextCodePoint(units, i));
}

}  // namespace

std::string ReadUserDictionaryFile(const std::string& path) {
    const auto fail = [&path](std::string_view why) {
        throw OperationError(u"user dictionary " + Utf16(path) + u" " + Utf16(why));
    };
    struct stat status {};
    FileDescriptor file;
    try {
        file = OpenRegularFile(path, status);
    } catch (const NotRegularFileError& error) {
        fail(std::string("is not a regular file (") + FileTypeName(error.type()) + ")");
    } catch (const std::system_error& error) {
        fail(std::string("cannot be read: ") + std::strerror(error.code().value()));
    }
    // Checked before the buffer is allocated, so the size plus one below can't exceed kMost.
    if (status.st_size > static_cast<off_t>(kUserDictionaryLimit))
        fail("is larger than " + std::to_string(kUserDictionaryLimit >> 20) + " MiB (" +
             std::to_string(status.st_size) + " bytes)");
    // Room for what its size says and one byte more, growing up to one byte
    // past the limit, which tells a file that grew meanwhile.
    constexpr size_t kMost = kUserDictionaryLimit + 1;
    // A 10-byte file gets 11 bytes: the first read can fill 10, and the next still has room for
    // one and returns 0, which ends the loop without growing.
    std::string text(static_cast<size_t>(status.st_size) + 1, '\0');
    size_t size = 0;
    for (;;) {
        // A full buffer must grow before the next read: a read of zero bytes returns 0 and would
        // pass for the end of the file.
        if (size == text.size()) {
            if (size == kMost)
                fail("is larger than " + std::to_string(kUserDictionaryLimit >> 20) + " MiB");
            text.resize(std::min(kMost, std::max<size_t>(size * 2, 1 << 16)));
        }
        const ssize_t got = ::read(file.get(), text.data() + size, text.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail(std::string("cannot be read: ") + std::strerror(errno));
        if (got == 0) break;
        size += static_cast<size_t>(got);
    }
    // Cuts off the zero bytes that were never read into, which Parse would otherwise take for a
    // last line.
    text.resize(size);
    return text;
}

std::u16string ReadUserDictionaryText(const std::string& path) {
    const std::string bytes = ReadUserDictionaryFile(path);
    try {
        return DecodeUtf8(bytes, Utf8Policy::Strict);
    } catch (const EncodingError&) {
        throw OperationError(u"user dictionary " + DecodeUtf8(path, Utf8Policy::Lenient) + u" is not UTF-8");
    }
}

UserDictionary UserDictionary::Load(const std::string& path) {
    return Parse(ReadUserDictionaryFile(path), path);
}

UserDictionary UserDictionary::Parse(std::string_view text, std::string_view name) {
    UserDictionary dictionary;
    // The keys are views into the caller's text, which stays in place while `text` itself is
    // narrowed line by line.
    std::unordered_map<std::string_view, size_t> seen;  // term -> line
    size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline needs its own case: npos + 1 wraps to 0, which would
        // remove nothing and loop forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::u16string units;
        try {
            units = DecodeUtf8(line, Utf8Policy::Strict);
        } catch (const EncodingError&) {
            LineError(name, lineNumber, u"not well-formed UTF-8");
        }
        if (line.find('\0') != std::string_view::npos)
            LineError(name, lineNumber, u"a NUL character");
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            LineError(name, lineNumber, u"no tab between the term and its replacement");
        if (line.find('\t', tab + 1) != std::string_view::npos)
            LineError(name, lineNumber, u"more than one tab (a line is term<TAB>replacement)");
        const std::string_view term = line.substr(0, tab);
        const std::string_view replacement = line.substr(tab + 1);
        if (term.empty()) LineError(name, lineNumber, u"the term before the tab is empty");
        if (replacement.empty())
            LineError(name, lineNumber, u"the replacement after the tab is empty");
        if (const auto [earlier, added] = seen.emplace(term, lineNumber); !added)
            LineError(name, lineNumber,
                      u"the term '" + Utf16(term) + u"' is already on line " +
                          Utf16(std::to_string(earlier->second)));
        // The line holds exactly one tab by now, so the units before it are the term's.
        AddCodePoints(units.substr(0, units.find(u'\t')), dictionary.characters_);
        // The cast keeps bytes from 0x80 up, as in Chinese terms, from becoming negative indexes
        // where char is signed.
        dictionary.byFirstByte_[static_cast<unsigned char>(term.front())].push_back(
            {std::string(term), std::string(replacement)});
        dictionary.longest_ = std::max(dictionary.longest_, term.size());
    }
    // match returns the first hit, so with "ab" and "abc" the longer must come first for "abcd" to
    // give 3.
    for (auto& entries : dictionary.byFirstByte_)
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.term.size() > b.term.size();
        });
    auto& characters = dictionary.characters_;
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    return dictionary;
}

// The pointer handed back refers to an entry inside this dictionary, so it must not outlive it.
size_t UserDictionary::match(std::string_view text, const std::string** replacement) const {
    if (text.empty()) return 0;
    for (const Entry& entry : byFirstByte_[static_cast<unsigned char>(text.front())]) {
        if (text.starts_with(entry.term)) {
            *replacement = &entry.replacement;
            return entry.term.size();
        }
    }
    *replacement = nullptr;
    return 0;
}

bool UserDictionary::holds(char32_t character) const {
    return std::binary_search(characters_.begin(), characters_.end(), character);
}

}  // namespace marvessa
