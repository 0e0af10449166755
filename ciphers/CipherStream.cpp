/*
 * Encrypts and decrypts messages that arrive in pieces of arbitrary size, adding and taking off
 * the salt header, padding and tag around the cipher itself. Parameters are checked first, and a
 * passphrase is turned into a key and IV before a cipher is built; when decrypting, that may have
 * to wait until the header has come in. Both streams append to the caller's string and expect
 * feeds followed by one finish. The decrypting side keeps back the bytes whose meaning depends on
 * whether more follow.
 */
#include "ciphers/CipherStream.h"

#include "common/Errors.h"
#include "common/Hex.h"

#include <stdexcept>

namespace marvessa {
namespace {

// A missing cipher is the calling code's mistake and gives a logic_error; padding that the cipher
// cannot take is reported through ThrowError. Some callers use this for the check alone and drop
// the result.
const CipherAlgorithm& SpecOf(const CipherParameters& parameters) {
    if (!parameters.cipher) throw std::logic_error("no cipher given");
    const CipherAlgorithm& algorithm = *parameters.cipher;
    if (!algorithm.acceptsPadding() && parameters.padding != Padding::None)
        ThrowError(std::string(algorithm.name) + " takes padding none, not " +
                   std::string(PaddingName(parameters.padding)));
    return algorithm;
}

// ECB and CBC always work in whole blocks; a stream mode only when padded.
bool InWholeBlocks(const CipherParameters& parameters) {
    return parameters.cipher->takesPadding() || parameters.padding != Padding::None;
}

// With a passphrase, the key and IV it gives with the salt.
CipherParameters Derived(CipherParameters parameters, std::string_view salt) {
    // The passphrase is dereferenced unchecked, so callers test for it first. Any key and IV
    // already in the parameters are overwritten.
    const CipherAlgorithm& algorithm = *parameters.cipher;
    DerivedKey derived = DeriveKey(parameters.derivation, *parameters.passphrase, salt, algorithm.keyBytes,
                                   algorithm.ivBytes());
    parameters.key = std::move(derived.key);
    parameters.iv = std::move(derived.iv);
    return parameters;
}

// Fills header only when the salt travels with the ciphertext; otherwise it is left as it came.
// Without a passphrase the given key and IV are used as they are.
CipherParameters ForEncryption(CipherParameters parameters, std::string& header) {
    SpecOf(parameters);
    if (!parameters.passphrase) return parameters;
    if (!parameters.saltInHeader) {
        // A copy, because Derived reads the salt through a view while the parameters that own the
        // string are moved away. An empty salt here means deriving with none, unlike below, where
        // it asks for a random one.
        const std::string salt = parameters.salt;
        if (!salt.empty() && salt.size() != kSaltBytes)
            ThrowError("salt is " + std::to_string(salt.size()) + " bytes; it must be 8");
        return Derived(std::move(parameters), salt);
    }
    // Stored back into the parameters so that the header, the derivation and PrintedKey all see
    // the same salt.
    if (parameters.salt.empty()) parameters.salt = RandomSalt();
    if (parameters.salt.size() != kSaltBytes)
        ThrowError("salt is " + std::to_string(parameters.salt.size()) + " bytes; it must be 8");
    header = std::string(kSaltedMagic) + parameters.salt;
    const std::string salt = parameters.salt;
    return Derived(std::move(parameters), salt);
}

std::string Plural(uint64_t count, std::string_view unit) {
    return std::to_string(count) + " " + std::string(unit) + (count == 1 ? "" : "s");
}

}  // namespace

// ForEncryption writes into header_ while parameters_ is being initialised, and cipher_ then reads
// parameters_. This holds because members are built in the order the class declares them: header_,
// parameters_, cipher_.
EncryptStream::EncryptStream(CipherParameters parameters)
    : parameters_(ForEncryption(std::move(parameters), header_)),
      cipher_(*parameters_.cipher, CipherDirection::Encrypt, parameters_.key, parameters_.iv,
              parameters_.aad, parameters_.tagBytes) {}

void EncryptStream::feed(std::string_view plaintext, std::string& out) {
    // Clearing the header after it goes out keeps later feeds from repeating it.
    if (!header_.empty()) {
        out += header_;
        header_.clear();
    }
    cipher_.update(plaintext, out);
    length_ += plaintext.size();
}

void EncryptStream::finish(std::string& out) {
    // Brings the header out even if feed was never called, so an empty message still carries its
    // salt.
    feed({}, out);
    const CipherAlgorithm& algorithm = *parameters_.cipher;
    if (InWholeBlocks(parameters_)) {
        std::string padding;
        // The padding depends on the total plaintext length, not on the last piece. It goes
        // straight to the cipher, so length_ keeps counting plaintext alone.
        AppendPadding(parameters_.padding, length_, algorithm.blockBytes, padding);
        cipher_.update(padding, out);
    }
    cipher_.finish(out);
}

std::string PrintedKey(CipherParameters parameters) {
    std::string header;
    // The same path as EncryptStream, so the same checks and derivation apply; the header is not
    // needed here. With an empty salt to be carried in the header, a salt is drawn for this call
    // alone.
    const CipherParameters derived = ForEncryption(std::move(parameters), header);
    std::string lines;
    if (!derived.salt.empty()) lines += "salt=" + BytesToHex(derived.salt) + "\n";
    lines += "key=" + BytesToHex(derived.key);
    if (!derived.iv.empty()) lines += "\niv =" + BytesToHex(derived.iv);
    return lines;
}

// With a raw key, or a salt known beforehand, the cipher is ready at once. Otherwise cipher_ stays
// empty, which is how feed and finish know that the header is still incomplete.
DecryptStream::DecryptStream(CipherParameters parameters) : parameters_(std::move(parameters)) {
    SpecOf(parameters_);
    if (!parameters_.passphrase) {
        cipher_.emplace(*parameters_.cipher, CipherDirection::Decrypt, parameters_.key, parameters_.iv,
                        parameters_.aad,
                        parameters_.tagBytes);
    } else if (!parameters_.saltInHeader) {
        if (!parameters_.salt.empty() && parameters_.salt.size() != kSaltBytes)
            ThrowError("salt is " + std::to_string(parameters_.salt.size()) + " bytes; it must be 8");
        const CipherParameters derived = Derived(parameters_, parameters_.salt);
        cipher_.emplace(*derived.cipher, CipherDirection::Decrypt, derived.key, derived.iv, derived.aad,
                        derived.tagBytes);
    }
}

void DecryptStream::feed(std::string_view ciphertext, std::string& out) {
    if (!cipher_) {
        // The header may be split over feeds. With pieces of 10 and 20 bytes, the first is taken
        // whole and the second gives 6, leaving 14 bytes of ciphertext.
        const size_t take = std::min(ciphertext.size(), kSaltedHeaderBytes - header_.size());
        header_.append(ciphertext.substr(0, take));
        ciphertext.remove_prefix(take);
        if (header_.size() < kSaltedHeaderBytes) return;
        if (!header_.starts_with(kSaltedMagic))
            ThrowError("the ciphertext does not start with \"Salted__\": it was not made with a passphrase");
        const CipherParameters derived = Derived(parameters_, std::string_view(header_).substr(kSaltedMagic.size()));
        cipher_.emplace(*derived.cipher, CipherDirection::Decrypt, derived.key, derived.iv, derived.aad,
                        derived.tagBytes);
    }
    length_ += ciphertext.size();
    if (!parameters_.cipher->authenticated()) {
        decrypt(ciphertext, out);
        return;
    }
    // The tag is the last 16 bytes: hold back 16 bytes until the end.
    const size_t tagBytes = parameters_.tagBytes;
    // With this many new bytes, nothing in tail_ can belong to the tag any more, so it is
    // decrypted first to keep the order. With a 16-byte tag, a full tail_ and a piece of 40, 16
    // and then 24 bytes are decrypted and the last 16 are kept.
    if (ciphertext.size() >= tagBytes) {
        decrypt(tail_, out);
        decrypt(ciphertext.substr(0, ciphertext.size() - tagBytes), out);
        tail_.assign(ciphertext.substr(ciphertext.size() - tagBytes));
    } else {
        // A short piece pushes out just the oldest bytes: 16 held and 5 new make 21, so 5 are
        // decrypted and 16 stay.
        tail_.append(ciphertext);
        if (tail_.size() > tagBytes) {
            const size_t extra = tail_.size() - tagBytes;
            decrypt(std::string_view(tail_).substr(0, extra), out);
            tail_.erase(0, extra);
        }
    }
}

void DecryptStream::decrypt(std::string_view ciphertext, std::string& out) {
    if (!InWholeBlocks(parameters_)) {
        cipher_->update(ciphertext, out);
        return;
    }
    // The last whole block waits for the padding check.
    if (ciphertext.empty()) return;
    const size_t start = out.size();
    // The block held from the last call precedes the new plaintext, and the end of the two
    // together is held again. With 16-byte blocks, 16 held and 32 produced, 32 bytes are released
    // and 16 kept.
    out += held_;
    cipher_->update(ciphertext, out);
    const size_t produced = out.size() - start;
    const size_t keep = std::min(produced, parameters_.cipher->blockBytes);
    held_.assign(out, out.size() - keep, keep);
    out.resize(out.size() - keep);
}

void DecryptStream::finish(std::string& out) {
    const CipherAlgorithm& algorithm = *parameters_.cipher;
    if (!cipher_) {
        // No cipher means the header never filled up. A partial header of 1 to 15 bytes is an
        // error whatever the padding.
        if (header_.empty() && !PaddingNeedsBlock(parameters_.padding) && !algorithm.authenticated())
            return;  // nothing at all: the empty message
        ThrowError("the ciphertext is " + Plural(header_.size(), "byte") +
                   ", too short for the 16-byte \"Salted__\" header");
    }
    if (algorithm.authenticated()) {
        if (tail_.size() < parameters_.tagBytes)
            ThrowError("the ciphertext is " + Plural(length_, "byte") + ", shorter than the " +
                       std::to_string(parameters_.tagBytes) + "-byte tag");
        cipher_->finish(out, tail_);
        return;
    }
    if (!InWholeBlocks(parameters_)) {
        cipher_->finish(out);
        return;
    }
    // A length of zero passes this test, which is why the empty ciphertext is looked at separately
    // next.
    if (length_ % algorithm.blockBytes != 0)
        ThrowError("the ciphertext is " + Plural(length_, "byte") + ", not a whole number of " +
                   std::to_string(algorithm.blockBytes) + "-byte blocks");
    if (length_ == 0 && PaddingNeedsBlock(parameters_.padding))
        ThrowError("the ciphertext is empty; " + std::string(PaddingName(parameters_.padding)) +
                   " padding needs at least one " + std::to_string(algorithm.blockBytes) + "-byte block");
    cipher_->finish(out);
    // Appends the part of the held block that is not padding. held_ itself is left intact for
    // lastBlock.
    out.append(held_, 0, UnpaddedLength(parameters_.padding, held_));
}

std::string EncryptBytes(const CipherParameters& parameters, std::string_view plaintext) {
    EncryptStream stream(parameters);
    std::string out;
    stream.feed(plaintext, out);
    stream.finish(out);
    return out;
}

// The plaintext gathers in a local string, so if finish throws the caller gets none of it.
std::string DecryptBytes(const CipherParameters& parameters, std::string_view ciphertext) {
    DecryptStream stream(parameters);
    std::string out;
    stream.feed(ciphertext, out);
    stream.finish(out);
    return out;
}

}  // namespace marvessa
