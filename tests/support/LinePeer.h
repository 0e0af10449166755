#pragma once

// A peer program that answers one request line with one line (the protocol
// of pycryptodome_peer.py and node_peer.js), run once for a whole batch.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace marvessa::testing {

// Hex of bytes, "-" for none: the peers' field format.
inline std::string PeerHex(std::string_view bytes) {
    if (bytes.empty()) return "-";
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

inline std::string PeerBytes(const std::string& hex) {
    std::string bytes;
    if (hex == "-") return bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// One request and the answer it must get.
struct PeerExchange {
    std::string request;
    std::string expected;
    std::string what;  // for the failure message
};

// The answers of `command` (which reads the requests on stdin), one a line;
// none when it failed.
inline std::vector<std::string> AskPeer(const std::string& command, const std::vector<std::string>& requests) {
    const std::string dir = ::testing::TempDir();
    const std::string in = dir + "/peer_requests.txt", out = dir + "/peer_answers.txt";
    {
        std::ofstream file(in);
        for (const std::string& request : requests) file << request << '\n';
    }
    if (std::system((command + " < " + in + " > " + out).c_str()) != 0) return {};
    std::ifstream file(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

inline void CheckWithPeer(const std::string& command, const std::vector<PeerExchange>& exchanges) {
    std::vector<std::string> requests;
    for (const PeerExchange& exchange : exchanges) requests.push_back(exchange.request);
    const std::vector<std::string> answers = AskPeer(command, requests);
    // A peer that does not answer is a broken setup, never a pass.
    ASSERT_EQ(answers.size(), exchanges.size()) << "the peer did not answer every request: " << command;
    for (size_t i = 0; i < exchanges.size(); ++i)
        EXPECT_EQ(answers[i], exchanges[i].expected) << exchanges[i].what << "\n  " << exchanges[i].request;
}

}  // namespace marvessa::testing
