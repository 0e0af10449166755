#pragma once

#include <functional>

namespace marvessa {

// Runs one handler of a tab the way the window runs its own: an error ends
// it and is shown in the error box, and the window goes on.
using HandlerRunner = std::function<void(const std::function<void()>&)>;

}  // namespace marvessa
