#pragma once

#include <string>
#include <string_view>

namespace marvessa {

// The four forms the digest tab shows for MD5 and MD4: 32 hex digits and
// characters 9 to 24 of them, each in upper and in lower case.
struct DigestForms {
    std::u16string upper32;
    std::u16string upper16;
    std::u16string lower32;
    std::u16string lower16;
};

// SHA-1 as the tab shows it: 40 hex digits in upper and in lower case.
struct Sha1Forms {
    std::u16string upper;
    std::u16string lower;
};

// MD5 and MD4 digest the text one byte per UTF-16 unit ("?" above U+007F);
// SHA-1 digests the text's ANSI bytes.
DigestForms Md5FormsOfText(std::u16string_view text);
DigestForms Md4FormsOfText(std::u16string_view text);
Sha1Forms Sha1FormsOfText(std::u16string_view text);

}  // namespace marvessa
