#include "encodings/Unit_CnBase64.h"
#include "encodings/Unit_Escape.h"
#include "encodings/Unit_URLEncodeDecode.h"
#include "encodings/Unit_UnicodeToCN.h"
#include "encodings/Unit_Utf8.h"
#include "operations/Operations.h"

namespace marvessa::operations {

constexpr auto kStreamed = OutputTiming::Streamed;
constexpr auto kHeld = OutputTiming::HeldUntilSuccess;

const Operation kBase64Encode{"base64-encode",
                              "Base64 of the UTF-8 text, in 76-column CR LF lines",
                              0,
                              {},
                              false,
                              kStreamed,
                              MakeWholeTextTransform<Base64EncodeText>};
const Operation kBase64Decode{"base64-decode",
                              "Base64 back to text (non-alphabet characters are skipped)",
                              0,
                              {},
                              false,
                              kHeld,
                              MakeWholeTextTransform<Base64DecodeText>};
const Operation kUrlEncode{"url-encode",
                           "percent-encoding of the UTF-8 text, space as '+'",
                           0,
                           {},
                           false,
                           kStreamed,
                           MakeWholeTextTransform<UrlEncodeText>};
const Operation kUrlDecode{"url-decode", "percent-encoded text back to text",  0, {}, false,
                           kHeld,        MakeWholeTextTransform<UrlDecodeText>};
const Operation kEscape{"escape",  "'%' and the hex code of every UTF-16 unit", 0, {}, false,
                        kStreamed, MakeWholeTextTransform<EscapeText>};
const Operation kUnescape{"unescape",
                          "groups of three characters back to characters",
                          0,
                          {},
                          false,
                          kHeld,
                          MakeWholeTextTransform<UnEscapeText>};
const Operation kUnicodeEscape{
    "unicode-escape", "JSON-style \\u escapes of every character above U+00FF", 0, {}, false,
    kStreamed,        MakeWholeTextTransform<ChineseToUnicodeEscapes>};
const Operation kUnicodeUnescape{"unicode-unescape",
                                 "\\u escapes back to text",
                                 0,
                                 {},
                                 false,
                                 kHeld,
                                 MakeWholeTextTransform<UnicodeEscapesToChinese>};
const Operation kUtf8Escape{"utf8-escape", "'%XX' for every UTF-8 byte of the text", 0, {}, false,
                            kStreamed,     MakeWholeTextTransform<EncodeUtf8Escapes>};
const Operation kUtf8Unescape{"utf8-unescape",
                              "'%XX' UTF-8 bytes back to text (ill-formed bytes give U+FFFD)",
                              0,
                              {},
                              false,
                              kHeld,
                              MakeWholeTextTransform<DecodeUtf8Escapes>};

}  // namespace marvessa::operations
