/*
 * Decodes the ciphertext, decrypts it with padding removal switched off and throws the plaintext
 * away piece by piece. What counts is the last block, which the stream keeps and finish tests
 * against the known paddings. feedUtf8 writes nothing to its output, so the whole answer appears
 * in finish.
 */
#include "ciphers/PaddingListing.h"

#include "ciphers/BlockPadding.h"
#include "common/Errors.h"

namespace marvessa {

// Runs inside the initializer list, so a mode without padding is refused before stream_ is built
// from the parameters.
CipherParameters PaddingListingTransform::Unpadded(CipherParameters parameters) {
    if (!parameters.cipher->takesPadding())
        ThrowError(std::string(parameters.cipher->name) +
                   " takes no padding: only ECB and CBC ciphertext has padding to list");
    parameters.padding = Padding::None;
    return parameters;
}

PaddingListingTransform::PaddingListingTransform(CipherParameters parameters, BinaryTextInput input)
    : decoder_(input, "the ciphertext"), stream_(Unpadded(std::move(parameters))) {}

void PaddingListingTransform::feedUtf8(std::string_view bytes, std::u16string&) {
    ciphertext_.clear();
    decoder_.decode(bytes, ciphertext_);
    stream_.feed(ciphertext_, plaintext_);
    plaintext_.clear();  // only the last block counts, and the stream holds it back
}

void PaddingListingTransform::finish(std::u16string& out) {
    ciphertext_.clear();
    decoder_.finish(ciphertext_);
    // The decoder's end can release bytes it was still holding; they must reach the stream before
    // its own finish.
    stream_.feed(ciphertext_, plaintext_);
    stream_.finish(plaintext_);
    if (stream_.lastBlock().empty()) ThrowError("the ciphertext is empty: there is no last block to check");
    std::string names;
    for (const Padding padding : PaddingsSatisfiedBy(stream_.lastBlock())) {
        if (!names.empty()) names += ' ';
        names += PaddingName(padding);
    }
    out.append(names.begin(), names.end());
}

}  // namespace marvessa
