#pragma once

#include "ciphers/CipherStream.h"
#include "common/TextTransform.h"
#include "encodings/BinaryText.h"

#include <string>

namespace marvessa {

// Decrypts hex or Base64 ciphertext of a block mode without removing any
// padding and answers the names of the paddings its last block satisfies
// ("pkcs7 zero none"): for a user who does not know which one the sender used.
class PaddingListingTransform final : public TextTransform {
  public:
    // The parameters' padding is ignored; the cipher must be ECB or CBC.
    PaddingListingTransform(CipherParameters parameters, BinaryTextInput input);

    TextInput input() const override { return TextInput::Bytes; }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;

  private:
    static CipherParameters Unpadded(CipherParameters parameters);

    BinaryTextDecoder decoder_;
    DecryptStream stream_;
    std::string ciphertext_, plaintext_;
};

}  // namespace marvessa
