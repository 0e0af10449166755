#include "cli/Commands.h"

namespace marvessa::cli {

std::span<const Command> EncodingCommands() { return {}; }

}  // namespace marvessa::cli
