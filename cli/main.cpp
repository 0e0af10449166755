#include "cli/Cli.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return marvessa::cli::RunCli(args, std::cin, std::cout, std::cerr);
    } catch (...) {
        // Only the copy of the arguments can get here: RunCli catches everything.
        std::fputs("marvessa-cli: out of memory\n", stderr);
        return marvessa::cli::kExitTransformError;
    }
}
