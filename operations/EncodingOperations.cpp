/*
 * Describes the text encodings as pairs of Operation records, one to encode and one to decode.
 * There is no conversion logic here: make builds the transform named in MakeDefault, and the
 * remaining fields tell the caller how to present and run it. A decoder may accept more than its
 * encoder writes, so decoding and encoding again need not give back the same input.
 */
#include "encodings/Base64.h"
#include "encodings/PercentUnitEscape.h"
#include "encodings/UnicodeEscape.h"
#include "encodings/Url.h"
#include "encodings/Utf8PercentEscape.h"
#include "operations/Operations.h"

namespace marvessa::operations {

// None of these operations takes an option. The decoders can fail on their
// input, so their output is held until it has all gone through.

const Operation kBase64Encode{
    .name = "base64-encode",
    .summary = "Base64 of the UTF-8 text, in 76-column CR LF lines",
    .make = MakeDefault<Base64Encoder>,
};
// Skipping foreign characters does not rule out failure: the decoder can still reject its input
// with an EncodingError.
const Operation kBase64Decode{
    .name = "base64-decode",
    .summary = "Base64 back to text (non-alphabet characters are skipped)",
    .output = OutputTiming::HeldUntilSuccess,
    .make = MakeDefault<Base64Decoder>,
};
const Operation kUrlEncode{
    .name = "url-encode",
    .summary = "percent-encoding of the UTF-8 text, space as '+'",
    .make = MakeDefault<UrlEncoder>,
};
// Can fail in two ways: a malformed %XX group raises ConversionError, and decoded bytes with no
// mapping to text raise EncodingError.
const Operation kUrlDecode{
    .name = "url-decode",
    .summary = "percent-encoded text back to text",
    .output = OutputTiming::HeldUntilSuccess,
    .make = MakeDefault<UrlDecoder>,
};
const Operation kEscape{
    .name = "escape",
    .summary = "'%' and the hex code of every UTF-16 unit",
    .make = MakeDefault<PercentUnitEscaper>,
};
// Groups are counted by position, and an incomplete last one yields nothing: seven characters give
// two. It reverses escape only for units up to U+00FF, which take one group each.
const Operation kUnescape{
    .name = "unescape",
    .summary = "groups of three characters back to characters",
    .output = OutputTiming::HeldUntilSuccess,
    .make = MakeDefault<PercentUnitUnescaper>,
};
const Operation kUnicodeEscape{
    .name = "unicode-escape",
    .summary = "JSON-style \\u escapes of every character above U+00FF",
    .make = MakeDefault<UnicodeEscaper>,
};
// An escape whose digits do not form an integer raises ConversionError, possibly after earlier
// text has already been converted.
const Operation kUnicodeUnescape{
    .name = "unicode-unescape",
    .summary = "\\u escapes back to text",
    .output = OutputTiming::HeldUntilSuccess,
    .make = MakeDefault<UnicodeUnescaper>,
};
const Operation kUtf8Escape{
    .name = "utf8-escape",
    .summary = "'%XX' for every UTF-8 byte of the text",
    .make = MakeDefault<Utf8PercentEscaper>,
};
// Only ill-formed bytes become U+FFFD; digits that are not hexadecimal still raise
// ConversionError, hence the held output.
const Operation kUtf8Unescape{
    .name = "utf8-unescape",
    .summary = "'%XX' UTF-8 bytes back to text (ill-formed bytes give U+FFFD)",
    .output = OutputTiming::HeldUntilSuccess,
    .make = MakeDefault<Utf8PercentUnescaper>,
};

}  // namespace marvessa::operations
