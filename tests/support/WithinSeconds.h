#pragma once

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace marvessa::support {

// Runs `body` in a child process that an alarm ends after `seconds`, so that
// a call that would wait for ever fails the test instead of holding it. The
// body's return value, or -1 when it was ended (by the alarm or any signal).
inline int WithinSeconds(unsigned seconds, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::signal(SIGALRM, SIG_DFL);
        ::alarm(seconds);
        ::_exit(body());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace marvessa::support
