#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace marvessa {

class Dialogs;

// How a tab words the message of an error in the input: as the core gives
// it (the original tabs), or in Chinese (the newer ones).
enum class ErrorWording { AsGiven, InChinese };

// Runs the window's handlers, the one place that tells the user's errors
// from the program's. An OperationError (the input's fault) ends the handler
// and its message goes to the error box, worded as the tab words it, or to
// the tab's own message line; an empty text that an operation needs is only
// a message. Anything else is a defect and goes to the error box as an
// internal error. Whatever the handler already wrote stays, and the window
// goes on.
class HandlerRunner {
  public:
    HandlerRunner(Dialogs& dialogs, ErrorWording wording);

    void operator()(const std::function<void()>& handler) const;

    // The same runner, with the user's errors shown by `show` instead of the
    // error box; `show` gets the message worded, without the box's ".".
    HandlerRunner reportingTo(std::function<void(const QString&)> show) const;

  private:
    void showUserError(const std::u16string& message) const;

    Dialogs* m_dialogs;
    ErrorWording m_wording;
    std::function<void(const QString&)> m_show;
};

// For work where no box may open, such as a worker thread's: the message of
// the user's error that ended it, none when it ran through. A defect goes on
// up to whoever runs the work.
std::optional<std::u16string> UserErrorOf(const std::function<void()>& work);

// Runs `work`; a user's error in it is thrown again with `context` ahead of
// its message.
void WithErrorContext(const std::u16string& context, const std::function<void()>& work);

}  // namespace marvessa
