#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marvessa {

// The paddings that fill the last block of ECB and CBC, by the names users
// know them: PKCS#7 (PKCS#5 for 8-byte blocks), zeros, ANSI X9.23,
// ISO/IEC 7816-4, ISO 10126, and none.
enum class Padding { Pkcs7, Zero, X923, Iso7816, Iso10126, None };

std::optional<Padding> PaddingByName(std::string_view name);  // "pkcs7" ("pkcs5"), "zero", ...
std::string_view PaddingName(Padding padding);
inline constexpr Padding kAllPaddings[] = {Padding::Pkcs7,   Padding::Zero,     Padding::X923,
                                           Padding::Iso7816, Padding::Iso10126, Padding::None};

// Appends the padding of a message of `messageLength` bytes. PKCS#7, X9.23,
// ISO 7816-4 and ISO 10126 always add 1 to blockSize bytes; zero padding adds
// none to a message of whole blocks (as CryptoJS's ZeroPadding and a Java
// NoPadding caller who fills with zeros do); none adds nothing and throws
// when the message is not whole blocks.
void AppendPadding(Padding padding, size_t messageLength, size_t blockSize, std::string& out);

// The length of the message in a decrypted last block, after checking its
// padding; OperationError says which check failed. X9.23 checks only the
// count, as ISO 10126 does, since writers fill the rest with zeros or with
// random bytes (BouncyCastle). Zero padding removes
// every trailing zero byte (so a message ending in zeros loses them, the
// known limit of that padding); none keeps the block whole.
size_t UnpaddedLength(Padding padding, std::string_view lastBlock);

// Which paddings a decrypted last block satisfies, in kAllPaddings order
// (zero and none always do): for a user who does not know which was used.
std::vector<Padding> PaddingsSatisfiedBy(std::string_view lastBlock);

// Paddings that need at least one block of ciphertext.
bool PaddingNeedsBlock(Padding padding);

}  // namespace marvessa
