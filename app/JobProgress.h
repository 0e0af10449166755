#pragma once

#include <atomic>

#include "common/Errors.h"

namespace marvessa {

// How far a job running off the window's thread has got, and whether the
// user asked it to stop. The worker writes `permille` and polls `cancelled`;
// the window does the opposite.
struct JobProgress {
    std::atomic<int> permille{0};
    std::atomic<bool> cancelled{false};
};

// Thrown by a job that saw its cancel flag; the window drops such a job's
// result without a word.
class JobCancelled : public std::exception {
  public:
    const char* what() const noexcept override { return "cancelled"; }
};

}  // namespace marvessa
