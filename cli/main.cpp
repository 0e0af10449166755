#include "cli/Cli.h"
#include "cli/DescriptorBuffer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool IsOpen(int fd) {
    return fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

// A closed standard input or error would be taken by the next file the
// program opens, and its reads or messages would go to that file. /dev/null
// opened for writing holds the place: reads from it fail, as they would.
void HoldPlace(int fd) {
    if (IsOpen(fd)) return;
    const int held = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (held >= 0 && held != fd) close(held);
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Checked before anything is opened: the first file opened would become
    // standard output, and the result would go into it.
    if (!IsOpen(STDOUT_FILENO)) {
        HoldPlace(STDERR_FILENO);
        std::fputs("marvessa-cli: standard output is closed\n", stderr);
        return marvessa::cli::kExitTransformError;
    }
    HoldPlace(STDIN_FILENO);
    HoldPlace(STDERR_FILENO);
    int status;
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        marvessa::cli::DescriptorBuffer buffer(STDOUT_FILENO);
        std::ostream out(&buffer);
        // RunCli flushes and checks the output itself.
        status = marvessa::cli::RunCli(args, std::cin, out, std::cerr);
    } catch (...) {
        // Only the copy of the arguments can get here: RunCli catches everything.
        std::fputs("marvessa-cli: out of memory\n", stderr);
        return marvessa::cli::kExitTransformError;
    }
    // Some file systems report a failed write only when the file is closed.
    if (close(STDOUT_FILENO) != 0 && errno != EINTR && errno != EBADF && status == marvessa::cli::kExitOk) {
        std::fprintf(stderr, "marvessa-cli: write error: %s\n", std::strerror(errno));
        return marvessa::cli::kExitTransformError;
    }
    return status;
}
