/*
 * Runs an operation on text as a background job and puts the result into a memo or an edit,
 * reading the input up front so that the work itself touches no control.
 */
#include "app/OperationJob.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "app/BackgroundJobs.h"
#include "app/ControlText.h"
#include "app/PiecewiseOperation.h"
#include "app/PiecewiseWrites.h"

namespace marvessa {

std::u16string ReadControlText(const QWidget& control) {
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(&control)) return ReadText(*memo);
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) return ReadText(*edit);
    return {};
}

void StartOperation(BackgroundJobs& jobs, const HandlerRunner& run, QWidget& button,
                    const Operation& operation, std::u16string input, OperationOptions options,
                    QWidget& target, std::function<void()> afterwards) {
    // Taken before the call, because the work's capture moves `input` away.
    const size_t units = input.size();
    // The operation is captured by reference and must outlive the job; input and options are owned
    // by it.
    jobs.start<std::u16string>(
        &button, units,
        [&operation, input = std::move(input), options = std::move(options)](JobProgress& progress) {
            return RunOperationInPieces(operation, input, options, progress);
        },
        [target = QPointer<QWidget>(&target), afterwards = std::move(afterwards)](std::u16string result) {
            if (!target) return JobOutput{};
            return TextOutput(*target, std::move(result), afterwards);
        },
        run);
}

}  // namespace marvessa
