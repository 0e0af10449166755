#include "cli/Commands.h"

namespace marvessa::cli {

std::span<const Command> DigestCommands() { return {}; }

}  // namespace marvessa::cli
