#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marvessa {

// Names of ciphers, digests, encodings and options, in ASCII: taken in any
// case, and listed in messages and help.

inline std::string AsciiLowercase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

inline std::string JoinedNames(const std::vector<std::string>& names, std::string_view separator) {
    std::string joined;
    for (const std::string& name : names) joined.append(joined.empty() ? "" : separator).append(name);
    return joined;
}

}  // namespace marvessa
