// MD5, MD4 and SHA-1 of arbitrary bytes against OpenSSL's, through the
// digest classes' stream reads and SHA-1's incremental updates, split at a
// point the input chooses. Input: two bytes of split point (little-endian,
// taken modulo the message length + 1), then the message.
#include "common/Hex.h"
#include "digests/DigestMemoryStream.h"
#include "digests/Md4Family.h"
#include "digests/Sha1.h"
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

// One digest object for every read, as it must carry nothing from one
// computation to the next.
void CheckMessageDigest(TIdHashMessageDigest4& digest, const EVP_MD* md, std::string_view message,
                        size_t split) {
    const std::string_view head = message.substr(0, split), tail = message.substr(split);
    DigestMemoryStream stream;
    stream.Write(head);
    stream.Write(tail);
    stream.Seek(0);
    Require(digest.HashStream(stream) == OpenSslDigest(md, message));
    Require(stream.Position() == stream.Size());

    const auto size = static_cast<std::int64_t>(split);
    Require(digest.HashStream(stream, 0, size) == OpenSslDigest(md, head));
    Require(stream.Position() == size);
    Require(digest.HashStream(stream) == OpenSslDigest(md, tail));
    Require(digest.HashStream(stream, size, -1) == OpenSslDigest(md, tail));
    // A size beyond the end is cut to what the stream holds.
    Require(digest.HashStream(stream, size, stream.Size() + 1) == OpenSslDigest(md, tail));
}

void CheckSha1(const EVP_MD* md, std::string_view message, size_t split) {
    const std::string expected = OpenSslDigest(md, message);
    Sha1Context context;
    Sha1Init(context);
    Sha1Update(context, message.data(), split);
    Sha1Update(context, message.data() + split, message.size() - split);
    Sha1Digest digest;
    Sha1Final(context, digest);
    Require(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()) ==
            expected);
    const auto* record = reinterpret_cast<const unsigned char*>(&context);
    Require(std::all_of(record, record + sizeof context, [](unsigned char b) { return b == 0; }));
    Require(Sha1HexOfAnsi(message) == BytesToHex(expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::string_view message(reinterpret_cast<const char*>(data) + 2, size - 2);
    const size_t split = (data[0] | size_t{data[1]} << 8) % (message.size() + 1);

    static const EVP_MD* const md5 = OpenSslMd("MD5");
    static const EVP_MD* const md4 = OpenSslMd("MD4");
    static const EVP_MD* const sha1 = OpenSslMd("SHA1");
    TIdHashMessageDigest5 md5Digest;
    TIdHashMessageDigest4 md4Digest;
    CheckMessageDigest(md5Digest, md5, message, split);
    CheckMessageDigest(md4Digest, md4, message, split);
    CheckSha1(sha1, message, split);
    return 0;
}
