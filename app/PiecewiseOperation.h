#pragma once

#include <string>
#include <string_view>

#include "app/JobProgress.h"
#include "operations/Operation.h"

namespace marvessa {

// RunOperation fed a piece at a time, so that a job can say how far it is
// and stop between pieces (JobCancelled) when asked. The result is the
// one-shot result: a transform keeps its state across pieces.
std::u16string RunOperationInPieces(const Operation& operation, std::u16string_view text,
                                    const OperationOptions& options, JobProgress& progress);

}  // namespace marvessa
