/*
 * Digests a text that arrives in pieces and writes the result only at the end. Input bytes pass
 * through either the hex/Base64 decoder or the charset writer, then into whichever of the plain
 * digest and the HMAC the constructor set up.
 */
#include "digests/StandardDigestText.h"

#include "common/Utf8.h"

#include <stdexcept>

namespace marvessa {

StandardDigestTransform::StandardDigestTransform(const DigestTextOptions& options)
    : charset_(options.charset), output_(options.output) {
    if (!options.digest) throw std::logic_error("no digest given");
    // Presence of the key decides, not its length: an empty key still selects HMAC.
    if (options.hmacKey)
        hmac_.emplace(*options.digest, *options.hmacKey);
    else
        digest_.emplace(*options.digest);
    if (options.binaryInput) hex_.emplace(*options.binaryInput, "the input");
}

void StandardDigestTransform::digest(std::string_view bytes) {
    if (hmac_)
        hmac_->feed(bytes);
    else
        digest_->feed(bytes);
}

void StandardDigestTransform::feedUtf8(std::string_view bytes, std::u16string&) {
    if (hex_) {
        scratch_.clear();
        hex_->decode(bytes, scratch_);
        digest(scratch_);
        return;
    }
    digest(charset_.bytesOf(bytes, scratch_));
}

// Both converters are flushed before the hash is finished, so bytes they held back still count.
// The result is appended to out, leaving earlier text in place.
void StandardDigestTransform::finish(std::u16string& out) {
    if (hex_) {
        scratch_.clear();
        hex_->finish(scratch_);
        digest(scratch_);
    }
    scratch_.clear();
    charset_.finish(scratch_);
    digest(scratch_);
    out += EncodeBinaryText(hmac_ ? hmac_->finish() : digest_->finish(), output_);
}

std::u16string DigestText(const DigestTextOptions& options, std::u16string_view text) {
    StandardDigestTransform transform(options);
    std::u16string out;
    transform.feedUtf8(EncodeUtf8(text), out);
    transform.finish(out);
    return out;
}

}  // namespace marvessa
