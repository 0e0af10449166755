/*
 * Makes each error carry its message twice, as UTF-16 and as a UTF-8 copy encoded at construction,
 * so that what() merely returns a pointer.
 */
#include "common/Errors.h"

#include "common/Utf8.h"

namespace marvessa {

// utf8_ is encoded from message_, not from the moved-from parameter; this needs message_ to stay
// declared first.
OperationError::OperationError(std::u16string message)
    : message_(std::move(message)), utf8_(EncodeUtf8(message_)) {}

void ThrowError(std::string_view utf8Message) {
    throw OperationError(DecodeUtf8(utf8Message, Utf8Policy::Lenient));
}

std::u16string NotAnIntegerMessage(std::u16string_view text) {
    std::u16string message;
    message.reserve(text.size() + 32);
    message += u'\'';
    message += text;
    message += u"' is not a valid integer value";
    return message;
}

}  // namespace marvessa
