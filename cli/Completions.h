#pragma once

#include <iosfwd>
#include <string_view>

namespace marvessa::cli {

// The shell completions of marvessa-cli, made from the commands' own option
// lists: `marvessa-cli --completion bash|zsh|fish` prints one, and the build
// installs what it prints. False for a shell it has none for.
bool WriteCompletion(std::string_view shell, std::ostream& out);

}  // namespace marvessa::cli
