#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace marvessa {

// The largest user dictionary read: some 150,000 terms, far more than a team
// keeps by hand, while the command that parses it (its entries and index
// take about seven times the file) stays within 64 MiB.
inline constexpr size_t kUserDictionaryLimit = 4 << 20;

// The bytes of a user dictionary's file; throws OperationError naming the
// file when it cannot be read, is no regular file (a directory, a named pipe,
// /dev/zero: refused before any read) or is larger than the limit.
std::string ReadUserDictionaryFile(const std::string& path);
// The same file as text: OperationError "user dictionary PATH is not UTF-8"
// for bytes that are not.
std::u16string ReadUserDictionaryText(const std::string& path);

// A team's own terms, one `term<TAB>replacement` a line (UTF-8; blank lines
// and lines starting with '#' are skipped; a CR before the line end is
// dropped). Terms match the source text, the longest first; their
// replacements are final.
class UserDictionary {
  public:
    // Throws OperationError naming the file (and the line) for a file that
    // cannot be read or a line that is not `term<TAB>replacement`.
    static UserDictionary Load(const std::string& path);
    // The same rules for a dictionary's text; `name` names it in messages.
    static UserDictionary Parse(std::string_view text, std::string_view name);

    bool empty() const { return longest_ == 0; }

    // The term that starts `text`, longest first: its length in bytes and its
    // replacement; 0 and nullptr when none does.
    size_t match(std::string_view text, const std::string** replacement) const;

    // Whether some term holds the code point (a cut before it could split one).
    bool holds(char32_t character) const;

  private:
    struct Entry {
        std::string term;
        std::string replacement;
    };
    // By the first byte of the term, longest term first.
    std::array<std::vector<Entry>, 256> byFirstByte_;
    std::vector<char32_t> characters_;  // sorted
    size_t longest_ = 0;
};

}  // namespace marvessa
