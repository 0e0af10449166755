#include "cli/Commands.h"

namespace marvessa::cli {

std::span<const Command> CipherCommands() { return {}; }

}  // namespace marvessa::cli
