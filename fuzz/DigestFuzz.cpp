// Arbitrary bytes as a text (fuzzing::TextOf) through the MD5, MD4 and SHA-1
// text digests, its UTF-8 fed in two pieces split at a point the input
// chooses, against OpenSSL's digest of the bytes the text rules give. The raw
// bytes, UTF-8 or not, go through the text digests too, which must survive
// them.
// Input: two bytes of split point (little-endian, taken modulo the message
// length + 1), then the message.
#include "encodings/Gbk.h"
#include "common/Utf8.h"
#include "digests/DigestText.h"
#include "fuzz/EncodingFuzzInput.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

using namespace marvessa;
using fuzzing::Require;

// MD4 lives in OpenSSL 3's legacy provider; loading it hides the default
// one, so both are loaded. Fetched once: fetching per input would dominate.
const EVP_MD* OpenSslMd(const char* name) {
    static const bool loaded = OSSL_PROVIDER_load(nullptr, "legacy") != nullptr &&
                               OSSL_PROVIDER_load(nullptr, "default") != nullptr;
    Require(loaded);
    const EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    Require(md != nullptr);
    return md;
}

std::string OpenSslDigest(const EVP_MD* md, std::string_view bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    Require(EVP_Digest(bytes.data(), bytes.size(), out, &size, md, nullptr) == 1);
    return std::string(reinterpret_cast<const char*>(out), size);
}

std::u16string LowerHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::u16string hex;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += static_cast<char16_t>(kDigits[byte >> 4]);
        hex += static_cast<char16_t>(kDigits[byte & 15]);
    }
    return hex;
}

void CheckTextDigest(TextTransform& transform, std::string_view utf8, size_t split,
                     const std::u16string& expected) {
    Require(transform.input() == TextInput::Utf8Bytes);
    std::u16string out;
    transform.feedUtf8(utf8.substr(0, split), out);
    transform.feedUtf8(utf8.substr(split), out);
    transform.finish(out);
    Require(out == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::string_view message(reinterpret_cast<const char*>(data) + 2, size - 2);
    const size_t split = (data[0] | size_t{data[1]} << 8) % (message.size() + 1);

    static const EVP_MD* const md5 = OpenSslMd("MD5");
    static const EVP_MD* const md4 = OpenSslMd("MD4");
    static const EVP_MD* const sha1 = OpenSslMd("SHA1");

    // The text rules, written out here: one byte per unit for MD5 and MD4,
    // code page 936 for SHA-1.
    const std::u16string text = fuzzing::TextOf(data + 2, size - 2);
    const std::string utf8 = EncodeUtf8(text);
    const size_t textSplit = std::min(split, utf8.size());
    std::string sevenBit;
    for (const char16_t unit : text) sevenBit += unit < 0x80 ? static_cast<char>(unit) : '?';
    CheckTextDigest(*MakeMd5TextDigest({.lowerCase = true}), utf8, textSplit,
                    LowerHex(OpenSslDigest(md5, sevenBit)));
    CheckTextDigest(*MakeMd4TextDigest({.lowerCase = true, .middle16 = true}), utf8, textSplit,
                    LowerHex(OpenSslDigest(md4, sevenBit).substr(4, 8)));
    CheckTextDigest(*MakeSha1TextDigest({.lowerCase = true}), utf8, textSplit,
                    LowerHex(OpenSslDigest(sha1, ToGbkText(text))));

    // Bytes that are not UTF-8 never reach the text digests (the command line
    // checks them first), but they must not crash them either.
    for (auto make : {+[] { return MakeMd5TextDigest({}); }, +[] { return MakeMd4TextDigest({}); },
                      +[] { return MakeSha1TextDigest({}); }}) {
        const auto transform = make();
        std::u16string out;
        transform->feedUtf8(message.substr(0, split), out);
        transform->feedUtf8(message.substr(split), out);
        transform->finish(out);
        Require(out.size() == 32 || out.size() == 40);
    }
    return 0;
}
