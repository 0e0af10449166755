#pragma once

#include "operations/Operation.h"

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace marvessa::cli {

// A family's heading in the overview and the manual.
std::string_view FamilyName(CommandFamily family);

// The options every command takes, whatever its row says.
std::span<const CommandOption* const> CommonOptions();

// One example of a command: its arguments as a shell would be given them
// (single quotes around words with spaces), and what it does.
struct CommandExample {
    std::string_view arguments;
    std::string_view meaning;
};
std::span<const CommandExample> ExamplesOf(const Operation& operation);

// `marvessa-cli --help`: the synopsis, the commands by family, where to look next.
void WriteOverview(std::ostream& out);
// `marvessa-cli COMMAND --help`.
void WriteCommandHelp(const Operation& operation, std::ostream& out);
// `marvessa-cli list`.
void WriteList(std::ostream& out);

// The nearest of `candidates` to a mistyped name, or empty when none is near.
std::string NearestName(std::string_view typed, std::span<const std::string> candidates);

}  // namespace marvessa::cli
