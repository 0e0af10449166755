/*
 * Checks ReadInteger against a table of texts with their 32-bit values and a table of texts it
 * must refuse with a ConversionError. A sign may stand before a hexadecimal prefix but not after
 * it, and blanks may lead but not trail.
 */
#include "common/Errors.h"
#include "common/IntegerReading.h"

#include <gtest/gtest.h>

namespace marvessa {
namespace {

struct Readable {
    std::u16string text;
    int32_t value;
};

TEST(ReadInteger, ReadsDecimalAndPrefixedHexadecimal) {
    // Hexadecimal is read as a 32-bit pattern, so $FFFFFFFF is -1. Leading zeros do not count
    // towards the width, and -$10 negates 16.
    const Readable cases[] = {
        {u"5448", 5448},
        {u" 5448", 5448},
        {u"  -12", -12},
        {u"+7", 7},
        {u"0", 0},
        {u"007", 7},
        {u"2147483647", INT32_MAX},
        {u"-2147483648", INT32_MIN},
        {u"$ff", 255},
        {u"x1F", 31},
        {u"X1f", 31},
        {u"0x10", 16},
        {u"0XaB", 171},
        {u"$FFFFFFFF", -1},
        {u"$000000000FF", 255},
        {u"-$10", -16},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        EXPECT_EQ(ReadInteger(text), value);
    }
}

TEST(ReadInteger, RejectsEverythingElseNamingTheWholeText) {
    // The limits are tight: 2147483648 is one above INT32_MAX, and $100000000 needs a 33rd bit.
    const std::u16string bad[] = {
        u"",     u" ",          u"5448 ",       u"abc",        u"$",
        u"0x",   u"-",          u"1 2",         u"$+1",        u"0x-1",
        u"0x 1", u"2147483648", u"-2147483649", u"$100000000", u"\u4e2d(5448)",
        u"\t1",  u"0xx1",       u"12a",
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        try {
            ReadInteger(text);
            FAIL() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.message(), u"'" + text + u"' is not a valid integer value");
        }
    }
}

}  // namespace
}  // namespace marvessa
