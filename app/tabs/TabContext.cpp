/*
 * Reads the source box and starts the job inside one call of the runner, which is also handed on
 * to the job.
 */
#include "app/tabs/TabContext.h"

#include "app/OperationJob.h"

namespace marvessa {

void TabContext::startOperation(QWidget& button, const Operation& operation, const QWidget& source,
                                QWidget& target, OperationOptions options) const {
    run([&] {
        StartOperation(jobs, run, button, operation, ReadControlText(source), std::move(options),
                       target);
    });
}

}  // namespace marvessa
