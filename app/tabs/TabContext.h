#pragma once

#include "app/HandlerRunner.h"
#include "operations/Operation.h"

class QWidget;

namespace marvessa {

class BackgroundJobs;
class Dialogs;

// What every tab is built with: the window's boxes, the runner its handlers
// go through and the window's long work.
struct TabContext {
    Dialogs& dialogs;
    HandlerRunner run;
    BackgroundJobs& jobs;

    // The common handler: the operation on the source box's text into the
    // target box, off the window's thread when the text is long. `button` is
    // the control whose tab waits for it.
    void startOperation(QWidget& button, const Operation& operation, const QWidget& source,
                        QWidget& target, OperationOptions options = {}) const;
};

}  // namespace marvessa
