#include "ciphers/AesText.h"

#include "common/Errors.h"
#include "common/Hex.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace marvessa {
namespace {

// One left-to-right pass without overlapping matches.
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from,
                          std::u16string_view to) {
    std::u16string out;
    out.reserve(text.size());
    size_t start = 0;
    for (size_t found; (found = text.find(from, start)) != std::u16string_view::npos;
         start = found + from.size()) {
        out.append(text, start, found - start);
        out.append(to);
    }
    out.append(text, start);
    return out;
}

size_t KeyBytesOf(AesKeySize keySize) {
    switch (keySize) {
        case AesKeySize::Key128:
            return 16;
        case AesKeySize::Key192:
            return 24;
        case AesKeySize::Key256:
            return 32;
    }
    throw std::invalid_argument("unknown AES key size");
}

// Keeps the bytes a whole number of blocks left over at the front.
void DropWholeBlocks(std::string& bytes) {
    bytes.erase(0, bytes.size() / 16 * 16);
}

}  // namespace

std::u16string_view LineBreakNormalizer::apply(std::u16string_view units,
                                               std::u16string& scratch) {
    if (units.empty()) return units;
    // The three passes only ever change a CR and what touches it, so a piece
    // without one passes as it is.
    if (!pendingCr_ && units.find(u'\r') == std::u16string_view::npos) {
        afterLf_ = units.back() == u'\n';
        return units;
    }
    scratch.resize(units.size() + 1);
    char16_t* const begin = scratch.data();
    char16_t* to = begin;
    for (const char16_t unit : units) {
        if (pendingCr_) {
            pendingCr_ = false;
            if (unit == u'\n') {  // CR LF
                *to++ = u'\n';
                afterLf_ = true;
                continue;
            }
            // A CR after an LF belongs to it (LF CR); any other turns into LF.
            if (!afterLf_) *to++ = u'\n';
            afterLf_ = false;
        }
        if (unit == u'\r') {
            pendingCr_ = true;
        } else {
            *to++ = unit;
            afterLf_ = unit == u'\n';
        }
    }
    scratch.resize(static_cast<size_t>(to - begin));
    return scratch;
}

void LineBreakNormalizer::finish(std::u16string& out) {
    if (pendingCr_ && !afterLf_) out += u'\n';
    pendingCr_ = afterLf_ = false;
}

std::u16string NormalizeLineBreaks(std::u16string_view text, LineBreakStyle style) {
    if (text.find_first_of(u"\r\n") == std::u16string_view::npos) return std::u16string(text);
    LineBreakNormalizer normalizer;
    std::u16string scratch;
    std::u16string lf(normalizer.apply(text, scratch));
    normalizer.finish(lf);
    switch (style) {
        case LineBreakStyle::CrLf:
            return ReplaceAll(lf, u"\n", u"\r\n");
        case LineBreakStyle::Cr:
            return ReplaceAll(lf, u"\n", u"\r");
        case LineBreakStyle::Removed:
            return ReplaceAll(lf, u"\n", u"");
        case LineBreakStyle::Lf:
            break;
    }
    return lf;
}

void HexPieceReader::Fail(std::u16string_view piece) {
    // The piece is read as "0x" + piece, so that is what the message names.
    throw ConversionError(NotAnIntegerMessage(u"0x" + std::u16string(piece)));
}

void HexPieceReader::read(std::u16string_view units, std::string& bytes) {
    if (units.empty()) return;
    const size_t start = bytes.size();
    bytes.resize(start + (units.size() + 1) / 2);
    char* to = bytes.data() + start;
    size_t i = 0;
    if (hasFirstUnit_) {
        const char16_t piece[2] = {firstUnit_, units[0]};
        const int high = HexDigitValueOrNone(piece[0]), low = HexDigitValueOrNone(piece[1]);
        if ((high | low) < 0) Fail({piece, 2});
        *to++ = static_cast<char>(high << 4 | low);
        hasFirstUnit_ = false;
        i = 1;
    }
    for (; i + 1 < units.size(); i += 2) {
        const int high = HexDigitValueOrNone(units[i]), low = HexDigitValueOrNone(units[i + 1]);
        if ((high | low) < 0) Fail(units.substr(i, 2));
        *to++ = static_cast<char>(high << 4 | low);
    }
    if (i < units.size()) {
        firstUnit_ = units[i];
        hasFirstUnit_ = true;
    }
    bytes.resize(static_cast<size_t>(to - bytes.data()));
}

void HexPieceReader::finish(std::string& bytes) {
    if (!hasFirstUnit_) return;
    hasFirstUnit_ = false;
    const int value = HexDigitValueOrNone(firstUnit_);
    if (value < 0) Fail({&firstUnit_, 1});
    bytes += static_cast<char>(value);
}

std::string HexTextToBytes(std::u16string_view hexText) {
    HexPieceReader reader;
    std::string bytes;
    reader.read(hexText, bytes);
    reader.finish(bytes);
    return bytes;
}

AesKeySchedule AesScheduleFromKeyText(std::u16string_view key, AesKeySize keySize,
                                      AesKeySchedule::Use use) {
    std::array<uint8_t, 32> raw{};
    const size_t size = KeyBytesOf(keySize);
    for (size_t i = 0; i < std::min(key.size(), size); ++i)
        raw[i] = key[i] < 0x80 ? static_cast<uint8_t>(key[i]) : uint8_t{'?'};
    return AesKeySchedule(std::span<const uint8_t>(raw.data(), size), use);
}

AesEncryptTransform::AesEncryptTransform(std::u16string_view key, AesKeySize keySize)
    : schedule_(AesScheduleFromKeyText(key, keySize, AesKeySchedule::Use::Encryption)) {}

void AesEncryptTransform::encryptWholeBlocks(std::u16string& out) {
    const size_t blocks = bytes_.size() / 16;
    if (blocks == 0) return;
    auto* data = reinterpret_cast<uint8_t*>(bytes_.data());
    AesEncryptBlocks(schedule_.words(), data, data, blocks);
    AppendHex(std::string_view(bytes_.data(), blocks * 16), out);
    DropWholeBlocks(bytes_);
}

void AesEncryptTransform::feed(std::u16string_view units, std::u16string& out) {
    encoder_.encode(normalizer_.apply(units, normalized_), bytes_);
    encryptWholeBlocks(out);
}

void AesEncryptTransform::finish(std::u16string& out) {
    normalized_.clear();
    normalizer_.finish(normalized_);
    encoder_.encode(normalized_, bytes_);
    encoder_.finish(bytes_);
    // Nothing records how much zero fill the last block gets: decryption
    // gives it back as U+0000 characters.
    if (bytes_.size() % 16 != 0) bytes_.resize(bytes_.size() / 16 * 16 + 16, '\0');
    encryptWholeBlocks(out);
}

AesDecryptTransform::AesDecryptTransform(std::u16string_view key, AesKeySize keySize)
    : schedule_(AesScheduleFromKeyText(key, keySize, AesKeySchedule::Use::Decryption)) {}

void AesDecryptTransform::decryptWholeBlocks(std::u16string& out) {
    const size_t blocks = bytes_.size() / 16;
    if (blocks == 0) return;
    auto* data = reinterpret_cast<uint8_t*>(bytes_.data());
    AesDecryptBlocks(schedule_.words(), data, data, blocks);
    // Code page 936 goes to the decoder in one piece up to the last ASCII
    // byte, which is never the first half of a character; the rest waits for
    // the next blocks. (The decoder mishandles a character cut between two
    // pieces whose second piece starts with ASCII.)
    const std::string_view plain(bytes_.data(), blocks * 16);
    size_t whole = plain.size();
    while (whole > 0 && static_cast<unsigned char>(plain[whole - 1]) >= 0x80) --whole;
    plainTail_.append(plain.substr(0, whole));
    if (whole > 0) {
        decode(plainTail_, out);
        plainTail_.clear();
    }
    plainTail_.append(plain.substr(whole));
    DropWholeBlocks(bytes_);
}

void AesDecryptTransform::decode(std::string_view plain, std::u16string& out) {
    decoded_.clear();
    decoder_.decode(plain, decoded_);
    out.append(normalizer_.apply(decoded_, normalized_));
}

void AesDecryptTransform::feed(std::u16string_view units, std::u16string& out) {
    hex_.read(units, bytes_);
    decryptWholeBlocks(out);
}

void AesDecryptTransform::finish(std::u16string& out) {
    hex_.finish(bytes_);
    if (bytes_.size() % 16 != 0) throw AesError(u"Invalid buffer size for decryption");
    decryptWholeBlocks(out);
    decode(plainTail_, out);
    plainTail_.clear();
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
