#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marvessa {

struct OperationOptions;

// A value an option cannot take, or options that do not go together: a
// mistake in how the command was written, which the command line reports as
// a usage error.
struct OptionError {
    std::string message;
};

// One option of a command, declared once and listed by every operation that
// takes it: parsing, the help, the manual page and the completions read it.
struct CommandOption {
    std::string_view name;   // "--key-hex"
    std::string_view value;  // what it takes, "HEX"; empty for a flag
    std::string_view help;   // one line
    std::string_view defaultValue = {};  // said in the help when there is one
    // The values it takes, when they come from a table of names, and
    // whether the help lists them (the completions always do).
    std::vector<std::string> (*choices)() = nullptr;
    bool choicesInHelp = true;
    // Stores the value (empty for a flag); throws OptionError.
    void (*store)(OperationOptions& options, std::string_view value) = nullptr;
};

using CommandOptions = std::span<const CommandOption* const>;

}  // namespace marvessa
