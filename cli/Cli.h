#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace marvessa::cli {

// Exit statuses of marvessa-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitTransformError = 1;
inline constexpr int kExitUsage = 2;
// A defect: an exception no transform is meant to throw.
inline constexpr int kExitInternalError = 3;

// Runs marvessa-cli with `args` (without the program name) against the given
// streams, so that tests can run it in-process. It never throws: running out
// of memory gives exit status 1, any other unexpected exception kExitInternalError.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);

}  // namespace marvessa::cli
