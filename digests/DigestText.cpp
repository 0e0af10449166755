#include "digests/DigestText.h"

#include "common/Ansi.h"
#include "common/AsciiCase.h"
#include "digests/Md4Family.h"
#include "digests/Sha1.h"

namespace marvessa {

namespace {

// Characters 9 to 24 of the 32 hex digits: the "16-character" digest.
constexpr std::size_t kMiddleStart = 8;
constexpr std::size_t kMiddleLength = 16;

DigestForms FormsOf(TIdHash& hash, std::u16string_view text) {
    const std::u16string hex = hash.HashStringAsHex(text);
    const std::u16string_view middle = std::u16string_view(hex).substr(kMiddleStart, kMiddleLength);
    return {AsciiUpperCase(hex), AsciiUpperCase(middle), AsciiLowerCase(hex),
            AsciiLowerCase(middle)};
}

}  // namespace

DigestForms Md5FormsOfText(std::u16string_view text) {
    TIdHashMessageDigest5 md5;
    return FormsOf(md5, text);
}

DigestForms Md4FormsOfText(std::u16string_view text) {
    TIdHashMessageDigest4 md4;
    return FormsOf(md4, text);
}

Sha1Forms Sha1FormsOfText(std::u16string_view text) {
    const std::string hex = Sha1HexOfAnsi(ToAnsiText(text));
    const std::u16string hexText(hex.begin(), hex.end());
    return {AsciiUpperCase(hexText), AsciiLowerCase(hexText)};
}

}  // namespace marvessa
