#pragma once

#include <string>
#include <string_view>

namespace marvessa::testing {

// The tools' convention for a short last block: zero bytes up to the block size.
inline std::string ZeroFilled(std::string_view data, size_t blockSize, bool atLeastOneBlock) {
    size_t blocks = (data.size() + blockSize - 1) / blockSize;
    if (atLeastOneBlock && blocks == 0) blocks = 1;
    std::string filled(data);
    filled.resize(blocks * blockSize, '\0');
    return filled;
}

inline std::string HexToBytes(std::string_view hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

}  // namespace marvessa::testing
