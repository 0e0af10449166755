/*
 * Publishes the text encodings and their inverses as rows of the command table. A template turns
 * each core operation into a function of the type Command::run expects, and the rows store
 * pointers to these functions. A run therefore goes from the row through RunOnText straight to the
 * operation, with nothing but the request's text passed on.
 */
#include "cli/Commands.h"
#include "encodings/Unit_CnBase64.h"
#include "encodings/Unit_Escape.h"
#include "encodings/Unit_URLEncodeDecode.h"
#include "encodings/Unit_UnicodeToCN.h"
#include "encodings/Unit_Utf8.h"

namespace marvessa::cli {
namespace {

// Each row makes the same call as the button of its tab; the window alone
// adjusts line breaks and cuts at U+0000 when it shows the result.
template <std::u16string (*Operation)(std::u16string_view)>
std::u16string RunOnText(const Request& request) {
    // The operation is a template argument, so each one yields its own plain function without
    // captures, as the pointer in Command needs. Key, size and flags of the request are not looked
    // at, which matches the 0 options in the rows below.
    return Operation(request.text);
}

constexpr Command kEncodingCommands[] = {
    {"base64-encode",
     "Base64 of the UTF-8 text, in 76-column CR LF lines",
     0,
     {},
     RunOnText<Base64EncodeText>},
    {"base64-decode",
     "Base64 back to text (non-alphabet characters are skipped)",
     0,
     {},
     RunOnText<Base64DecodeText>},
    {"url-encode",
     "percent-encoding of the UTF-8 text, space as '+'",
     0,
     {},
     RunOnText<UrlEncodeText>},
    {"url-decode", "percent-encoded text back to text", 0, {}, RunOnText<UrlDecodeText>},
    {"escape", "'%' and the hex code of every UTF-16 unit", 0, {}, RunOnText<EscapeText>},
    {"unescape", "groups of three characters back to characters", 0, {}, RunOnText<UnEscapeText>},
    {"unicode-escape",
     "JSON-style \\u escapes of every character above U+00FF",
     0,
     {},
     RunOnText<ChineseToUnicodeEscapes>},
    {"unicode-unescape", "\\u escapes back to text", 0, {}, RunOnText<UnicodeEscapesToChinese>},
    {"utf8-escape", "'%XX' for every UTF-8 byte of the text", 0, {}, RunOnText<EncodeUtf8Escapes>},
    {"utf8-unescape",
     "'%XX' UTF-8 bytes back to text (ill-formed bytes give U+FFFD)",
     0,
     {},
     RunOnText<DecodeUtf8Escapes>},
};

}  // namespace

std::span<const Command> EncodingCommands() {
    return kEncodingCommands;
}

}  // namespace marvessa::cli
