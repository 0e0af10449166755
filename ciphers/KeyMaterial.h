#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marvessa {

// Keys and IVs as users type them: text whose UTF-8 or GBK bytes are the key,
// or the bytes written in hex or Base64.
enum class KeyFormat { Utf8Text, GbkText, Hex, Base64 };

std::string_view KeyFormatName(KeyFormat format);

// The bytes of a key or IV (`what` names it in messages: "key", "iv"). Hex
// takes either case and ignores spaces; Base64 the standard or URL-safe
// alphabet, "=" optional. Bad digits are OperationError naming the first.
std::string DecodeKeyMaterial(std::u16string_view text, KeyFormat format, std::string_view what);

// Throws OperationError "key is 5 bytes; aes-128 needs 16" unless `have` is
// `need`.
void CheckMaterialLength(std::string_view what, size_t have, size_t need, std::string_view owner);

// A key shorter than `need` filled up with zero bytes: only on the user's
// explicit request, as some tools do silently. Longer keys stay an error.
std::string ZeroFilledKey(std::string_view key, size_t need, std::string_view owner);

}  // namespace marvessa
