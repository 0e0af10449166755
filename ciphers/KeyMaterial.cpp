/*
 * Turns a key or IV typed by the user into raw bytes and checks its length. DecodeKeyMaterial
 * picks the decoder by format, and its errors begin with the caller's name for the value.
 * CheckMaterialLength demands an exact size, while ZeroFilledKey accepts a short key and fills it
 * up.
 */
#include "ciphers/KeyMaterial.h"

#include "common/Errors.h"
#include "common/Hex.h"
#include "common/Utf8.h"
#include "encodings/Base64Reader.h"
#include "encodings/EncodingWriter.h"

namespace marvessa {
namespace {

std::string Utf8Of(std::u16string_view text) { return EncodeUtf8(text); }

std::string HexMaterial(std::u16string_view text, std::string_view what) {
    HexReader reader({HexReading::Spaces::Skipped, HexReading::Refusal::Character, HexReading::OddDigit::Refused});
    std::string bytes;
    if (reader.feed(text, bytes) && reader.finish(bytes)) return bytes;
    // Both kinds of failure end up here. A refused character is kept in badPiece(); if that is
    // empty, the characters were accepted and a digit was left without a partner.
    if (reader.badPiece().empty()) ThrowError(std::string(what) + " hex has an odd number of digits");
    ThrowError(std::string(what) + " hex: '" + Utf8Of(reader.badPiece()) + "' is not a hex digit");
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
    // Only a value outside the enumerators gets here.
    return {};
}

std::string DecodeKeyMaterial(std::u16string_view text, KeyFormat format, std::string_view what) {
    switch (format) {
        case KeyFormat::Utf8Text:
            return EncodeUtf8(text);
        case KeyFormat::GbkText: {
            // A key must not change silently: the strict writer refuses what GBK cannot hold.
            try {
                return EncodingWriter::whole(TextEncoding::Gbk, EncodeUtf8(text));
            } catch (const OperationError&) {
                ThrowError(std::string(what) + " has characters that GBK cannot encode");
            }
        }
        case KeyFormat::Hex:
            return HexMaterial(text, what);
        case KeyFormat::Base64:
            if (auto bytes = DecodeBase64Strictly(EncodeUtf8(text))) return *std::move(bytes);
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
    // The sizes are known to differ here, so this call always throws; it supplies the message. A
    // 5-byte key with a need of 16 gets 11 zero bytes, and a 16-byte one comes back unchanged.
    if (key.size() > need) CheckMaterialLength("key", key.size(), need, owner);
    std::string filled(key);
    filled.resize(need, '\0');
    return filled;
}

}  // namespace marvessa
