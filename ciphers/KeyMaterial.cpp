#include "ciphers/KeyMaterial.h"

#include "encodings/Gbk.h"
#include "common/Errors.h"
#include "common/Hex.h"
#include "common/Utf8.h"

#include <array>
#include <cstdint>

namespace marvessa {
namespace {

constexpr std::array<int8_t, 128> MakeBase64Table() {
    std::array<int8_t, 128> table{};
    for (auto& value : table) value = -1;
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < alphabet.size(); ++i) table[static_cast<size_t>(alphabet[i])] = static_cast<int8_t>(i);
    table['-'] = 62;  // the URL-safe alphabet
    table['_'] = 63;
    return table;
}
constexpr std::array<int8_t, 128> kBase64Values = MakeBase64Table();

bool IsSpace(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

std::string Utf8Of(std::u16string_view text) { return EncodeUtf8(text); }

std::string HexMaterial(std::u16string_view text, std::string_view what) {
    std::string bytes;
    int high = -1;
    for (const char16_t unit : text) {
        if (IsSpace(unit)) continue;
        const int value = HexDigitValueOrNone(unit);
        if (value < 0)
            ThrowError(std::string(what) + " hex: '" + Utf8Of(std::u16string_view(&unit, 1)) +
                       "' is not a hex digit");
        if (high < 0) {
            high = value;
        } else {
            bytes += static_cast<char>(high << 4 | value);
            high = -1;
        }
    }
    if (high >= 0) ThrowError(std::string(what) + " hex has an odd number of digits");
    return bytes;
}

}  // namespace

std::string_view KeyFormatName(KeyFormat format) {
    switch (format) {
        case KeyFormat::Utf8Text:
            return "utf-8";
        case KeyFormat::GbkText:
            return "gbk";
        case KeyFormat::Hex:
            return "hex";
        case KeyFormat::Base64:
            return "base64";
    }
    return {};
}

std::optional<std::string> DecodeBase64Loosely(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    uint32_t bits = 0;
    int values = 0;
    size_t padding = 0;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (padding > 0 || byte >= 128 || kBase64Values[byte] < 0) return std::nullopt;
        bits = bits << 6 | static_cast<uint32_t>(kBase64Values[byte]);
        if (++values == 4) {
            bytes += static_cast<char>(bits >> 16);
            bytes += static_cast<char>(bits >> 8);
            bytes += static_cast<char>(bits);
            bits = 0;
            values = 0;
        }
    }
    // One value alone holds no whole byte; padding, when given, completes a group.
    if (values == 1 || (padding > 0 && (values + padding) % 4 != 0) || padding > 2) return std::nullopt;
    if (values == 2) bytes += static_cast<char>(bits >> 4);
    if (values == 3) {
        bytes += static_cast<char>(bits >> 10);
        bytes += static_cast<char>(bits >> 2);
    }
    return bytes;
}

std::string DecodeKeyMaterial(std::u16string_view text, KeyFormat format, std::string_view what) {
    switch (format) {
        case KeyFormat::Utf8Text:
            return EncodeUtf8(text);
        case KeyFormat::GbkText: {
            // GBK writes "?" for what it cannot hold; a key must not change silently.
            std::string bytes = ToGbkText(text);
            if (FromGbkText(bytes) != text)
                ThrowError(std::string(what) + " has characters that GBK cannot encode");
            return bytes;
        }
        case KeyFormat::Hex:
            return HexMaterial(text, what);
        case KeyFormat::Base64:
            if (auto bytes = DecodeBase64Loosely(EncodeUtf8(text))) return *std::move(bytes);
            ThrowError(std::string(what) + " is not valid Base64");
    }
    return {};
}

void CheckMaterialLength(std::string_view what, size_t have, size_t need, std::string_view owner) {
    if (have == need) return;
    ThrowError(std::string(what) + " is " + std::to_string(have) + (have == 1 ? " byte; " : " bytes; ") +
               std::string(owner) + " needs " + std::to_string(need));
}

std::string ZeroFilledKey(std::string_view key, size_t need, std::string_view owner) {
    if (key.size() > need) CheckMaterialLength("key", key.size(), need, owner);
    std::string filled(key);
    filled.resize(need, '\0');
    return filled;
}

}  // namespace marvessa
