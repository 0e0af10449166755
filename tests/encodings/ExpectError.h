#pragma once

#include "common/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace marvessa::testing_support {

// Runs `action` and checks that it throws `Error` with exactly `message`.
template <class Error, class Action>
void ExpectError(Action&& action, std::u16string_view message) {
    try {
        action();
        ADD_FAILURE() << "no error, expected: " << EncodeUtf8(message);
    } catch (const Error& error) {
        EXPECT_EQ(EncodeUtf8(error.message()), EncodeUtf8(message));
    }
}

// UTF-8 for SCOPED_TRACE and failure output.
inline std::string Show(std::u16string_view text) {
    return EncodeUtf8(text);
}

}  // namespace marvessa::testing_support
