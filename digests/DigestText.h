#pragma once

#include "common/TextTransform.h"

#include <memory>
#include <string>
#include <string_view>

namespace marvessa {

// The digests of a text as the digest tab and the md5, md4 and sha1 commands
// show them: hexadecimal digits, high nibble first.
//
// MD5 and MD4 digest the text one byte per UTF-16 unit: the unit itself up to
// U+007F and "?" (0x3F) for every other unit, each surrogate half included,
// so "中国" is digested as 3F 3F. SHA-1 digests the text's code page 936
// bytes, so for text beyond ASCII it digests other bytes than MD5 and MD4.
// A lone surrogate reaches the digests as the bytes of U+FFFD, which both
// rules make one "?" as they make the surrogate.

// The form of an MD5 or MD4 digest: 32 hex digits or characters 9 to 24 of
// them, in upper or lower case.
struct DigestTextForm {
    bool lowerCase = false;
    bool middle16 = false;
};

// Characters 9 to 24 of the 32 hex digits of an MD5 or MD4 digest: its
// 16-digit form.
constexpr std::u16string_view MiddleOfDigestHex(std::u16string_view hex32) { return hex32.substr(8, 16); }

// The form of a SHA-1 digest: 40 hex digits in upper or lower case.
struct Sha1TextForm {
    bool lowerCase = false;
};

// Incremental digests: feed the text's UTF-8 bytes (TextInput::Utf8Bytes),
// and finish appends the digest in its form.
std::unique_ptr<TextTransform> MakeMd5TextDigest(DigestTextForm form);
std::unique_ptr<TextTransform> MakeMd4TextDigest(DigestTextForm form);
std::unique_ptr<TextTransform> MakeSha1TextDigest(Sha1TextForm form);

// The whole-text forms.
std::u16string Md5OfText(std::u16string_view text, DigestTextForm form = {});
std::u16string Md4OfText(std::u16string_view text, DigestTextForm form = {});
std::u16string Sha1OfText(std::u16string_view text, Sha1TextForm form = {});

}  // namespace marvessa
