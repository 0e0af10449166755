#include "ciphers/AesText.h"

#include "common/Errors.h"
#include "common/Hex.h"
#include "common/Surrogates.h"
#include "common/Utf8.h"

#include <algorithm>
#include <stdexcept>

namespace marvessa {
namespace {

const CipherAlgorithm& AesEcb(AesKeySize keySize) {
    switch (keySize) {
        case AesKeySize::Key128:
            return *FindCipher("aes-128-ecb");
        case AesKeySize::Key192:
            return *FindCipher("aes-192-ecb");
        case AesKeySize::Key256:
            return *FindCipher("aes-256-ecb");
    }
    throw std::invalid_argument("unknown AES key size");
}

// Pieces are worked through in slices of this many units, so that every
// buffer between the text and the hex stays in the processor's cache.
constexpr size_t kSliceUnits = 16 * 1024;

// Appends the longest run of ASCII units at the start of `units` as bytes,
// the same bytes code page 936 gives them; answers how many it took.
size_t AppendAsciiPrefix(std::u16string_view units, std::string& bytes) {
    const size_t start = bytes.size();
    bytes.resize(start + units.size());
    const size_t ascii =
        NarrowAsciiPrefix(units.data(), units.size(), reinterpret_cast<unsigned char*>(bytes.data() + start));
    bytes.resize(start + ascii);
    return ascii;
}

// Keeps the bytes a whole number of blocks left over at the front.
void DropWholeBlocks(std::string& bytes) {
    bytes.erase(0, bytes.size() / 16 * 16);
}

}  // namespace

std::string AesKeyFromText(std::u16string_view key, AesKeySize keySize) {
    std::string raw(AesEcb(keySize).keyBytes, '\0');
    for (size_t i = 0; i < std::min(key.size(), raw.size()); ++i)
        raw[i] = key[i] < 0x80 ? static_cast<char>(key[i]) : '?';
    return raw;
}

AesEncryptTransform::AesEncryptTransform(std::u16string_view key, AesKeySize keySize)
    : cipher_(AesEcb(keySize), CipherDirection::Encrypt, AesKeyFromText(key, keySize), {}) {}

void AesEncryptTransform::encryptWholeBlocks(std::u16string& out) {
    const size_t blocks = bytes_.size() / 16;
    if (blocks == 0) return;
    encrypted_.clear();
    cipher_.update(std::string_view(bytes_.data(), blocks * 16), encrypted_);
    AppendHex(encrypted_, out);
    DropWholeBlocks(bytes_);
}

void AesEncryptTransform::feed(std::u16string_view units, std::u16string& out) {
    for (size_t start = 0; start < units.size(); start += kSliceUnits) {
        encode(normalizer_.apply(units.substr(start, kSliceUnits), normalized_));
        encryptWholeBlocks(out);
    }
}

void AesEncryptTransform::encode(std::u16string_view units) {
    if (units.empty()) return;
    // ASCII is its own code page 936 form; the encoder takes the rest, and
    // all of a piece after one that ended in a high surrogate it holds.
    const size_t ascii = encoderHoldsHalf_ ? 0 : AppendAsciiPrefix(units, bytes_);
    encoder_.encode(units.substr(ascii), bytes_);
    encoderHoldsHalf_ = IsHighSurrogate(units.back());
}

void AesEncryptTransform::finish(std::u16string& out) {
    normalized_.clear();
    normalizer_.finish(normalized_);
    encode(normalized_);
    encoder_.finish(bytes_);
    // Nothing records how much zero fill the last block gets: decryption
    // gives it back as U+0000 characters.
    if (bytes_.size() % 16 != 0) bytes_.resize(bytes_.size() / 16 * 16 + 16, '\0');
    encryptWholeBlocks(out);
}

AesDecryptTransform::AesDecryptTransform(std::u16string_view key, AesKeySize keySize)
    : cipher_(AesEcb(keySize), CipherDirection::Decrypt, AesKeyFromText(key, keySize), {}) {}

void AesDecryptTransform::decryptWholeBlocks(std::u16string& out) {
    const size_t blocks = bytes_.size() / 16;
    if (blocks == 0) return;
    decrypted_.clear();
    cipher_.update(std::string_view(bytes_.data(), blocks * 16), decrypted_);
    decode(decrypted_, out);
    DropWholeBlocks(bytes_);
}

void AesDecryptTransform::decode(std::string_view plain, std::u16string& out) {
    decoded_.clear();
    decoder_.decode(plain, decoded_);
    out.append(normalizer_.apply(decoded_, normalized_));
}

void AesDecryptTransform::feed(std::u16string_view units, std::u16string& out) {
    for (size_t start = 0; start < units.size(); start += kSliceUnits) {
        hex_.read(units.substr(start, kSliceUnits), bytes_);
        decryptWholeBlocks(out);
    }
}

void AesDecryptTransform::finish(std::u16string& out) {
    hex_.finish(bytes_);
    if (bytes_.size() % 16 != 0) throw AesError(u"Invalid buffer size for decryption");
    decryptWholeBlocks(out);
    decoded_.clear();
    decoder_.finish(decoded_);
    out.append(normalizer_.apply(decoded_, normalized_));
    normalizer_.finish(out);
}

std::u16string AesEncryptTextToHex(std::u16string_view text, std::u16string_view key,
                                   AesKeySize keySize) {
    AesEncryptTransform transform(key, keySize);
    return TransformWhole(transform, text);
}

std::u16string AesDecryptHexToText(std::u16string_view hexText, std::u16string_view key,
                                   AesKeySize keySize) {
    AesDecryptTransform transform(key, keySize);
    return TransformWhole(transform, hexText);
}

}  // namespace marvessa
