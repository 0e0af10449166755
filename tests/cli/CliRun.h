#pragma once

#include "cli/Cli.h"

#include <sstream>
#include <string>
#include <vector>

namespace marvessa::cli {

// One in-process run of marvessa-cli with its streams captured.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

inline CliRun RunCliWith(const std::vector<std::string>& args, const std::string& input = {}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunCli(args, in, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace marvessa::cli
