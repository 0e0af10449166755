#pragma once

#include <span>
#include <string>
#include <string_view>

namespace marvessa::cli {

// Options a command may take besides --text and -n.
enum Option : unsigned {
    kKey = 1u << 0,       // --key TEXT
    kKeySize = 1u << 1,   // --key-size 128|192|256
    kLower = 1u << 2,     // --lower
    kMiddle16 = 1u << 3,  // --16
};

// What one run of a command works on, already decoded from UTF-8.
struct Request {
    std::u16string text;
    std::u16string key;  // the command's default key unless --key is given
    int keySize = 128;
    bool lower = false;
    bool middle16 = false;
};

// One row of the command registry: a thin adapter over one core operation.
struct Command {
    std::string_view name;
    std::string_view summary;
    unsigned options = 0;
    std::u16string_view defaultKey;
    std::u16string (*run)(const Request&) = nullptr;
};

// Each group lives in its own file, next to the operations it adapts.
std::span<const Command> CipherCommands();
std::span<const Command> DigestCommands();
std::span<const Command> EncodingCommands();
std::span<const Command> ChineseCommands();

}  // namespace marvessa::cli
