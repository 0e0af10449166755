#include "app/HandlerRunner.h"

#include "app/ControlText.h"
#include "app/Dialogs.h"
#include "app/WindowMessages.h"
#include "common/Errors.h"
#include "operations/Operation.h"

namespace marvessa {

HandlerRunner::HandlerRunner(Dialogs& dialogs, ErrorWording wording)
    : m_dialogs(&dialogs), m_wording(wording) {}

HandlerRunner HandlerRunner::reportingTo(std::function<void(const QString&)> show) const {
    HandlerRunner runner = *this;
    runner.m_show = std::move(show);
    return runner;
}

void HandlerRunner::operator()(const std::function<void()>& handler) const {
    try {
        handler();
    } catch (const EmptyTextError& error) {
        if (m_show) {
            showUserError(error.message());
            return;
        }
        // Not a failure: the box just had nothing in it. Showing the message
        // may fail in turn, and that goes to the error box like any failure.
        const QString message = ToQString(error.message());
        (*this)([&] { m_dialogs->showMessage(message); });
    } catch (const OperationError& error) {
        showUserError(error.message());
    } catch (const std::exception& defect) {
        m_dialogs->showError(InternalErrorBoxText(QString::fromUtf8(defect.what())));
    } catch (...) {
        m_dialogs->showError(InternalErrorBoxText(QStringLiteral("unknown exception")));
    }
}

void HandlerRunner::showUserError(const std::u16string& message) const {
    const QString worded =
        m_wording == ErrorWording::InChinese ? InChinese(message) : ToQString(message);
    if (m_show)
        m_show(worded);
    else
        m_dialogs->showError(ErrorBoxText(worded));
}

std::optional<std::u16string> UserErrorOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const OperationError& error) {
        return std::u16string(error.message());
    }
    return std::nullopt;
}

void WithErrorContext(const std::u16string& context, const std::function<void()>& work) {
    try {
        work();
    } catch (const OperationError& error) {
        throw OperationError(context + error.message());
    }
}

}  // namespace marvessa
