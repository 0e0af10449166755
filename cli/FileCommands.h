#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace marvessa::cli {

// The commands that work on files rather than on one text:
//   detect [FILE...]    the encoding of each file, or of standard input
//   to-utf8 [--from ENC] [--backup SUFFIX] [--dry-run] [FILE...]
// Answers the exit status, or none when args name another command.
std::optional<int> RunFileCommand(const std::vector<std::string>& args, std::istream& in,
                                  std::ostream& out, std::ostream& err);

}  // namespace marvessa::cli
