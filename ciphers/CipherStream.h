#pragma once

#include "ciphers/BlockPadding.h"
#include "ciphers/PassphraseKey.h"
#include "ciphers/StandardCipher.h"

#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

// Everything a standard encryption or decryption needs besides the data.
struct CipherParameters {
    const CipherAlgorithm* cipher = nullptr;
    Padding padding = Padding::None;
    std::string key;  // raw bytes; with a passphrase, derived instead
    std::string iv;
    std::string aad;  // authenticated modes only
    size_t tagBytes = kFullTagBytes;  // gcm and ccm only
    std::optional<std::string> passphrase;  // the "Salted__" format
    KeyDerivation derivation;
    std::string salt;  // encryption with a passphrase: empty for a random one
    // Whether the "Salted__" header carries the salt. Not when the salt is
    // given, nor with none at all: as openssl enc -S and -nosalt write it,
    // the ciphertext is then the cipher's alone, and `salt` is the salt.
    bool saltInHeader = true;
};

// What `openssl enc -P` prints: "salt=HEX" (when there is one), "key=HEX"
// and "iv =HEX" (when the mode takes one), upper-case, a line each, for the
// key and IV an encryption with these parameters would use.
std::string PrintedKey(CipherParameters parameters);

// Encryption a piece at a time: the "Salted__" header when there is a
// passphrase, the ciphertext, then padding or gcm's tag at the end.
// Parameters that do not fit the cipher throw from the constructor.
class EncryptStream {
  public:
    explicit EncryptStream(CipherParameters parameters);

    void feed(std::string_view plaintext, std::string& out);
    void finish(std::string& out);

    // The most bytes the next feed of `plaintextBytes` appends (finish: of
    // none): the header, the blocks, the padding and the tag.
    size_t mostBytesFor(size_t plaintextBytes) const {
        return header_.size() + plaintextBytes + cipher_.heldBytes() + 3 * parameters_.cipher->blockBytes +
               kFullTagBytes;
    }

  private:
    std::string header_;  // written before the first output; set up with parameters_
    CipherParameters parameters_;
    StandardCipher cipher_;
    uint64_t length_ = 0;
};

// Decryption a piece at a time. It holds back what it cannot judge yet (the
// salt header, the last block for its padding, gcm's tag) and throws from
// finish when the padding or tag is wrong: its output so far is void then,
// so callers hold it until finish returns.
class DecryptStream {
  public:
    explicit DecryptStream(CipherParameters parameters);

    void feed(std::string_view ciphertext, std::string& out);
    void finish(std::string& out);

    // The most bytes the next feed of `ciphertextBytes` appends (finish: of
    // none): what is held back comes out with them.
    size_t mostBytesFor(size_t ciphertextBytes) const {
        return ciphertextBytes + held_.size() + tail_.size() + parameters_.cipher->blockBytes +
               (cipher_ ? cipher_->heldBytes() : 0);
    }

    // After finish with padding none: the paddings the last block satisfies.
    const std::string& lastBlock() const { return held_; }

  private:
    void decrypt(std::string_view ciphertext, std::string& out);

    CipherParameters parameters_;
    std::optional<StandardCipher> cipher_;
    std::string header_;  // the "Salted__" header as it comes in
    std::string tail_;    // gcm: the last bytes, the tag
    std::string held_;    // ecb, cbc: the last plaintext block
    uint64_t length_ = 0;  // of the ciphertext after the header
};

// The whole-message forms.
std::string EncryptBytes(const CipherParameters& parameters, std::string_view plaintext);
std::string DecryptBytes(const CipherParameters& parameters, std::string_view ciphertext);

}  // namespace marvessa
