#include "encodings/Base64.h"
#include "encodings/PercentUnitEscape.h"
#include "encodings/UnicodeEscape.h"
#include "encodings/Url.h"
#include "encodings/Utf8PercentEscape.h"
#include "operations/Operations.h"

namespace marvessa::operations {
namespace {

constexpr auto kStreamed = OutputTiming::Streamed;
constexpr auto kHeld = OutputTiming::HeldUntilSuccess;

// None of these operations takes an option.
template <class Transform>
std::unique_ptr<TextTransform> Make(const OperationOptions&) {
    return std::make_unique<Transform>();
}

}  // namespace

const Operation kBase64Encode{"base64-encode",
                              "Base64 of the UTF-8 text, in 76-column CR LF lines",
                              0,
                              {},
                              false,
                              kStreamed,
                              Make<Base64Encoder>};
const Operation kBase64Decode{"base64-decode",
                              "Base64 back to text (non-alphabet characters are skipped)",
                              0,
                              {},
                              false,
                              kHeld,
                              Make<Base64Decoder>};
const Operation kUrlEncode{
    "url-encode",    "percent-encoding of the UTF-8 text, space as '+'", 0, {}, false, kStreamed,
    Make<UrlEncoder>};
const Operation kUrlDecode{
    "url-decode", "percent-encoded text back to text", 0, {}, false, kHeld, Make<UrlDecoder>};
const Operation kEscape{"escape",
                        "'%' and the hex code of every UTF-16 unit",
                        0,
                        {},
                        false,
                        kStreamed,
                        Make<PercentUnitEscaper>};
const Operation kUnescape{"unescape",
                          "groups of three characters back to characters",
                          0,
                          {},
                          false,
                          kHeld,
                          Make<PercentUnitUnescaper>};
const Operation kUnicodeEscape{"unicode-escape",
                               "JSON-style \\u escapes of every character above U+00FF",
                               0,
                               {},
                               false,
                               kStreamed,
                               Make<UnicodeEscaper>};
const Operation kUnicodeUnescape{
    "unicode-unescape", "\\u escapes back to text", 0, {}, false, kHeld, Make<UnicodeUnescaper>};
const Operation kUtf8Escape{
    "utf8-escape",           "'%XX' for every UTF-8 byte of the text", 0, {}, false, kStreamed,
    Make<Utf8PercentEscaper>};
const Operation kUtf8Unescape{"utf8-unescape",
                              "'%XX' UTF-8 bytes back to text (ill-formed bytes give U+FFFD)",
                              0,
                              {},
                              false,
                              kHeld,
                              Make<Utf8PercentUnescaper>};

}  // namespace marvessa::operations
