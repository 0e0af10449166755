#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace marvessa::cli {

// Exit statuses of marvessa-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitTransformError = 1;
inline constexpr int kExitUsage = 2;

// Runs marvessa-cli with `args` (without the program name) against the given
// streams, so that tests can run it in-process.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);

}  // namespace marvessa::cli
