/*
 * Defines the operations that turn text into Base64, percent or backslash escapes and back. Each
 * one pairs a factory for its transform with a rule for when output may be released. Encoders that
 * accept another byte encoding get a conversion step in front, while the matching decoders receive
 * the encoding through their constructor. Both directions take that choice from one helper, so
 * they agree on when the UTF-8 path applies.
 */
#include "encodings/Base64.h"
#include "common/ConvertedInputTransform.h"
#include "encodings/EncodingWriter.h"
#include "encodings/PercentUnitEscape.h"
#include "encodings/UnicodeEscape.h"
#include "encodings/Url.h"
#include "encodings/Utf8PercentEscape.h"
#include "operations/CommandOptions.h"
#include "operations/Operations.h"

namespace marvessa::operations {
namespace {

// The encoding of the bytes that text becomes or comes from, when not UTF-8.
std::optional<TextEncoding> OtherEncoding(const OperationOptions& options) {
    // An unset encoding and an explicit UTF-8 one both come back as none, so naming UTF-8 keeps
    // the plain path; GBK, for example, is returned as it is.
    if (options.bytesEncoding && !IsUtf8Family(*options.bytesEncoding)) return options.bytesEncoding;
    return std::nullopt;
}

// The text written in the encoding first: a character it lacks fails, so the
// output then waits for the end.
template <class Encoder>
std::unique_ptr<TextTransform> MakeEncoder(const OperationOptions& options) {
    // The encoder sees the bytes the writer produces instead of the UTF-8 ones. U+4E2D is E4 B8 AD
    // in UTF-8 and gives "5Lit" in Base64, but D6 D0 in GBK, which gives "1tA=".
    if (const std::optional<TextEncoding> encoding = OtherEncoding(options))
        return std::make_unique<ConvertedInputTransform<EncodingWriter>>(std::make_unique<Encoder>(),
                                                                         EncodingWriter(*encoding),
                                                                         TextInput::Utf8Bytes);
    return std::make_unique<Encoder>();
}

// Must test the same condition as MakeEncoder: if the two disagreed, a conversion that fails
// midway could already have released part of its output.
OutputTiming EncoderTiming(const OperationOptions& options) {
    return OtherEncoding(options) ? OutputTiming::HeldUntilSuccess : OutputTiming::Streamed;
}

}  // namespace

// Shared by the six operations whose factories read bytesEncoding; the other four do not list it,
// as theirs have no use for it.
const CommandOption* const kBytesCharsetOptions[] = {&kBytesCharsetOption};

// The decoders can fail on their input, so their output is held until it has
// all gone through.

const Operation kBase64Encode{
    .name = "base64-encode",
    .summary = "Base64 of the UTF-8 text, in 76-column CR LF lines",
    .options = kBytesCharsetOptions,
    .outputFor = EncoderTiming,
    .make = MakeEncoder<Base64Encoder>,
};
const Operation kBase64Decode{
    .name = "base64-decode",
    .summary = "Base64 back to text (non-alphabet characters are skipped)",
    .options = kBytesCharsetOptions,
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        // No encoding here means that the decoded bytes are read as UTF-8.
        return std::make_unique<Base64Decoder>(PreferredVectorEngine(), OtherEncoding(options));
    },
};
const Operation kUrlEncode{
    .name = "url-encode",
    .summary = "percent-encoding of the UTF-8 text, space as '+'",
    .options = kBytesCharsetOptions,
    .outputFor = EncoderTiming,
    .make = MakeEncoder<UrlEncoder>,
};
const Operation kUrlDecode{
    .name = "url-decode",
    .summary = "percent-encoded text back to text",
    .options = kBytesCharsetOptions,
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        return std::make_unique<UrlDecoder>(OtherEncoding(options));
    },
};
// Works on UTF-16 units, not on bytes, so a byte encoding has no meaning here. A character above
// U+FFFF is two units: U+1F600 is escaped as D83D and DE00.
const Operation kEscape{
    .name = "escape",
    .summary = "'%' and the hex code of every UTF-16 unit",
    .make = MakeDefault<PercentUnitEscaper>,
};
const Operation kUnescape{
    .name = "unescape",
    .summary = "groups of three characters back to characters",
    .output = OutputTiming::HeldUntilSuccess,
    .make = MakeDefault<PercentUnitUnescaper>,
};
// U+00E9 is below the limit and stays as it is, while U+4E2D is escaped.
const Operation kUnicodeEscape{
    .name = "unicode-escape",
    .summary = "JSON-style \\u escapes of every character above U+00FF",
    .make = MakeDefault<UnicodeEscaper>,
};
const Operation kUnicodeUnescape{
    .name = "unicode-unescape",
    .summary = "\\u escapes back to text",
    .output = OutputTiming::HeldUntilSuccess,
    .make = MakeDefault<UnicodeUnescaper>,
};
// With GBK chosen, U+4E2D becomes %D6%D0 instead of %E4%B8%AD, so the reader must decode with the
// same encoding.
const Operation kUtf8Escape{
    .name = "utf8-escape",
    .summary = "'%XX' for every UTF-8 byte of the text",
    .options = kBytesCharsetOptions,
    .outputFor = EncoderTiming,
    .make = MakeEncoder<Utf8PercentEscaper>,
};
const Operation kUtf8Unescape{
    .name = "utf8-unescape",
    .summary = "'%XX' UTF-8 bytes back to text (ill-formed bytes give U+FFFD)",
    .options = kBytesCharsetOptions,
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        return std::make_unique<Utf8PercentUnescaper>(OtherEncoding(options));
    },
};

}  // namespace marvessa::operations
