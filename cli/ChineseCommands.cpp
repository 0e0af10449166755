#include "cli/Commands.h"

namespace marvessa::cli {

std::span<const Command> ChineseCommands() { return {}; }

}  // namespace marvessa::cli
