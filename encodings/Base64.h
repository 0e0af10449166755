#pragma once

#include <string>
#include <string_view>

namespace marvessa {

// Base64 (RFC 4648, standard alphabet, "=" padding) of the UTF-8 bytes of a text,
// in MIME-style lines of 76 characters separated by CR LF. A line break follows
// every 19th complete group, so a byte count that is a multiple of 57 ends with
// one; the padded final group is never followed by a break.
std::u16string Base64EncodeText(std::u16string_view text);

// Reads every alphabet character and skips every other unit ("=" included, so
// padding does not end the stream); leftover values give the whole bytes they
// hold. The bytes must be well-formed UTF-8, else EncodingError.
std::u16string Base64DecodeText(std::u16string_view text);

}  // namespace marvessa
