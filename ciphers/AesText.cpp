#include "ciphers/AesText.h"

#include "ciphers/Aes.h"
#include "ciphers/ByteStream.h"
#include "common/Ansi.h"
#include "common/Errors.h"
#include "common/Hex.h"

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

// One byte per UTF-16 unit, as US-ASCII conversion gives it: anything beyond
// ASCII is "?". Only the first KeyBytes units count; fewer are zero-filled.
template <size_t KeyBytes>
std::array<uint8_t, KeyBytes> RawKey(std::u16string_view key) {
    std::array<uint8_t, KeyBytes> raw{};
    for (size_t i = 0; i < std::min(key.size(), KeyBytes); ++i)
        raw[i] = key[i] < 0x80 ? static_cast<uint8_t>(key[i]) : uint8_t{'?'};
    return raw;
}

template <typename StreamOperation>
void WithRawKey(std::u16string_view key, AesKeySize keySize, StreamOperation operation) {
    switch (keySize) {
        case AesKeySize::Key128:
            return operation(RawKey<16>(key));
        case AesKeySize::Key192:
            return operation(RawKey<24>(key));
        case AesKeySize::Key256:
            return operation(RawKey<32>(key));
    }
    throw std::invalid_argument("unknown AES key size");
}

}  // namespace

std::u16string NormalizeLineBreaks(std::u16string_view text, LineBreakStyle style) {
    if (text.find_first_of(u"\r\n") == std::u16string_view::npos) return std::u16string(text);
    std::u16string lf =
        ReplaceAll(ReplaceAll(ReplaceAll(text, u"\r\n", u"\n"), u"\n\r", u"\n"), u"\r", u"\n");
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

std::string HexTextToBytes(std::u16string_view hexText) {
    std::string bytes;
    bytes.reserve((hexText.size() + 1) / 2);
    for (size_t i = 0; i < hexText.size(); i += 2) {
        const std::u16string_view piece = hexText.substr(i, 2);
        int value = 0;
        for (char16_t unit : piece) {
            const int digit = HexDigitValueOrNone(unit);
            // The piece is read as "0x" + piece, so that is what the message names.
            if (digit < 0)
                throw ConversionError(NotAnIntegerMessage(u"0x" + std::u16string(piece)));
            value = value * 16 + digit;
        }
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

std::u16string AesEncryptTextToHex(std::u16string_view text, std::u16string_view key,
                                   AesKeySize keySize, bool normalizeText, LineBreakStyle textStyle,
                                   bool normalizeKey, LineBreakStyle keyStyle) {
    const std::u16string usedKey =
        normalizeKey ? NormalizeLineBreaks(key, keyStyle) : std::u16string(key);
    const std::u16string usedText =
        normalizeText ? NormalizeLineBreaks(text, textStyle) : std::u16string(text);
    MemoryStream source(ToAnsiText(usedText));
    MemoryStream destination;
    WithRawKey(usedKey, keySize,
               [&](const auto& raw) { AesEncryptStreamEcb(source, 0, raw, destination); });
    return BytesToHexText(destination.Bytes());
}

std::u16string AesDecryptHexToText(std::u16string_view hexText, std::u16string_view key,
                                   AesKeySize keySize, bool normalizeText, LineBreakStyle textStyle,
                                   bool normalizeKey, LineBreakStyle keyStyle) {
    const std::u16string usedKey =
        normalizeKey ? NormalizeLineBreaks(key, keyStyle) : std::u16string(key);
    const std::string cipher = HexTextToBytes(hexText);
    MemoryStream source(cipher);
    MemoryStream destination;
    WithRawKey(usedKey, keySize, [&](const auto& raw) {
        AesDecryptStreamEcb(source, cipher.size(), raw, destination);
    });
    std::u16string text = FromAnsiText(destination.Bytes());
    return normalizeText ? NormalizeLineBreaks(text, textStyle) : text;
}

}  // namespace marvessa
