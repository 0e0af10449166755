#pragma once

#include <functional>
#include <string>

#include "app/HandlerRunner.h"
#include "operations/Operation.h"

class QWidget;

namespace marvessa {

class BackgroundJobs;

// The text of a memo or an edit, by the window's text rules.
std::u16string ReadControlText(const QWidget& control);

// The common handler: the operation on `input` into `target` (a memo or an
// edit), off the window's thread when the input is long; `afterwards` runs
// once the result is in; errors go to `run`. `button` is the control whose
// tab waits for it.
void StartOperation(BackgroundJobs& jobs, const HandlerRunner& run, QWidget& button,
                    const Operation& operation, std::u16string input, OperationOptions options,
                    QWidget& target, std::function<void()> afterwards = {});

}  // namespace marvessa
