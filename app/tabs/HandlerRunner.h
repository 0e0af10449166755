#pragma once

#include <functional>

namespace marvessa {

// Runs one handler of a tab the way the window runs its own: an error ends
// it and is shown in the error box, and the window goes on.
using HandlerRunner = std::function<void(const std::function<void()>&)>;

// How a tab's error box words the message of an error in the input: as the
// core gives it (the original tabs), or in Chinese (the newer ones).
enum class ErrorWording { AsGiven, InChinese };

}  // namespace marvessa
