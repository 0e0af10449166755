#pragma once

// A peer program that answers one request line with one line (the protocol
// of pycryptodome_peer.py and node_peer.js), run once for a whole batch.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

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
    // Names of this process's own: ctest runs the peer tests side by side,
    // and one peer must never read another's requests.
    const std::string stem = ::testing::TempDir() + "/peer_" + std::to_string(::getpid()) + "_";
    const std::string in = stem + "requests.txt", out = stem + "answers.txt";
    {
        std::ofstream file(in);
        for (const std::string& request : requests) file << request << '\n';
    }
    std::vector<std::string> lines;
    if (std::system((command + " < " + in + " > " + out).c_str()) == 0) {
        std::ifstream file(out);
        for (std::string line; std::getline(file, line);) lines.push_back(line);
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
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
