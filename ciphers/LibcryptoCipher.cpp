// StandardCipher's ciphers that OpenSSL's libcrypto has: every one but SM4's
// authenticated modes.
#include "ciphers/CipherBackend.h"
#include "ciphers/StandardCipher.h"
#include "common/Errors.h"
#include "common/LibCrypto.h"

#include <openssl/core_names.h>
#include <openssl/err.h>

#include <stdexcept>
#include <string>

namespace marvessa {
namespace {

using libcrypto::Bytes;
using libcrypto::Check;
using libcrypto::IntLength;

// The library counts in int: larger pieces go through a gigabyte at a time.
constexpr size_t kMaxPiece = size_t{1} << 30;


class LibcryptoCipher final : public CipherBackend {
  public:
    explicit LibcryptoCipher(const CipherSetup& setup)
        : algorithm_(setup.algorithm),
          direction_(setup.direction),
          tagBytes_(setup.tagBytes),
          ivBytes_(setup.iv.size()) {
        cipher_ = libcrypto::FetchCipher(algorithm_.libraryName, algorithm_.legacy);
        context_.reset(EVP_CIPHER_CTX_new());
        if (!context_) libcrypto::ThrowLibraryError("cipher context");
        const int encrypt = encrypting() ? 1 : 0;
        Check(EVP_CipherInit_ex2(context_.get(), cipher_.get(), nullptr, nullptr, encrypt, nullptr),
              algorithm_.libraryName);
        if (algorithm_.mode == CipherMode::Gcm || ccm()) {
            size_t ivLength = setup.iv.size();
            const OSSL_PARAM params[] = {OSSL_PARAM_construct_size_t(OSSL_CIPHER_PARAM_AEAD_IVLEN, &ivLength),
                                         OSSL_PARAM_construct_end()};
            Check(EVP_CIPHER_CTX_set_params(context_.get(), params), "iv length");
        }
        // CCM's tag length is part of its first block: set before the key.
        // Decryption sets the tag itself at the end, which CCM allows too.
        if (ccm() && encrypting())
            Check(EVP_CIPHER_CTX_ctrl(context_.get(), EVP_CTRL_AEAD_SET_TAG, IntLength(tagBytes_), nullptr),
                  "ccm tag length");
        key_.assign(setup.key);
        iv_.assign(setup.iv);
        if (ccm()) {
            // CCM's key goes in with its lengths, at the end.
            aad_.assign(setup.aad);
            return;
        }
        start();
        for (size_t done = 0; done < setup.aad.size(); done += kMaxPiece) {
            const std::string_view piece = setup.aad.substr(done, kMaxPiece);
            int ignored = 0;
            Check(EVP_CipherUpdate(context_.get(), nullptr, &ignored, Bytes(piece), IntLength(piece.size())),
                  "additional data");
        }
    }

    char* update(std::string_view in, char* out) override {
        if (ccm()) {
            CheckCcmLength(algorithm_, ivBytes_, message_.size() + in.size());
            message_.append(in);
            return out;
        }
        for (size_t done = 0; done < in.size(); done += kMaxPiece) {
            const std::string_view piece = in.substr(done, kMaxPiece);
            int written = 0;
            Check(EVP_CipherUpdate(context_.get(), Bytes(out), &written, Bytes(piece), IntLength(piece.size())),
                  algorithm_.libraryName);
            out += written;
        }
        return out;
    }

    void finish(std::string& out, std::string_view tag) override {
        if (ccm()) {
            finishCcm(out, tag);
            return;
        }
        const bool authenticated = algorithm_.authenticated();
        if (authenticated && !encrypting()) setTag(tag);
        const size_t start = out.size();
        out.resize(start + algorithm_.blockBytes);
        int written = 0;
        if (EVP_CipherFinal_ex(context_.get(), Bytes(out.data() + start), &written) != 1) {
            out.resize(start);
            if (authenticated) {
                ERR_clear_error();
                ThrowTagMismatch();
            }
            libcrypto::ThrowLibraryError(algorithm_.libraryName);
        }
        out.resize(start + static_cast<size_t>(written));
        if (authenticated && encrypting()) appendTag(out);
    }

    size_t heldBytes() const override { return message_.size(); }

  private:
    bool ccm() const { return algorithm_.mode == CipherMode::Ccm; }
    bool encrypting() const { return direction_ == CipherDirection::Encrypt; }

    void start() {
        Check(EVP_CipherInit_ex2(context_.get(), nullptr, Bytes(key_), iv_.empty() ? nullptr : Bytes(iv_),
                                 encrypting() ? 1 : 0, nullptr),
              algorithm_.libraryName);
        // Padding is ours (BlockPadding), in both directions.
        EVP_CIPHER_CTX_set_padding(context_.get(), 0);
        OPENSSL_cleanse(key_.data(), key_.size());
        key_.clear();
    }

    void setTag(std::string_view tag) {
        if (tag.size() != tagBytes_) throw std::logic_error("tag of the wrong length");
        std::string copy(tag);
        Check(EVP_CIPHER_CTX_ctrl(context_.get(), EVP_CTRL_AEAD_SET_TAG, IntLength(copy.size()), copy.data()),
              "tag");
    }

    void appendTag(std::string& out) {
        const size_t at = out.size();
        out.resize(at + tagBytes_);
        Check(EVP_CIPHER_CTX_ctrl(context_.get(), EVP_CTRL_AEAD_GET_TAG, IntLength(tagBytes_), out.data() + at),
              "tag");
    }

    // CCM in one go, as the library wants it: the tag (decryption), the key
    // and nonce, the message's length, the additional data, the message.
    // Decryption checks the tag in the same call and gives out nothing when
    // it does not match.
    void finishCcm(std::string& out, std::string_view tag) {
        if (!encrypting()) setTag(tag);
        start();
        int ignored = 0;
        Check(EVP_CipherUpdate(context_.get(), nullptr, &ignored, nullptr, IntLength(message_.size())),
              "ccm length");
        if (!aad_.empty())
            Check(EVP_CipherUpdate(context_.get(), nullptr, &ignored, Bytes(aad_), IntLength(aad_.size())),
                  "additional data");
        const size_t start = out.size();
        out.resize(start + message_.size());
        int written = 0;
        // Bytes() of an empty string's data is fine: the library reads none.
        if (EVP_CipherUpdate(context_.get(), Bytes(out.data() + start), &written, Bytes(message_),
                             IntLength(message_.size())) != 1) {
            out.resize(start);
            if (!encrypting()) {
                ERR_clear_error();
                ThrowTagMismatch();
            }
            libcrypto::ThrowLibraryError(algorithm_.libraryName);
        }
        out.resize(start + static_cast<size_t>(written));
        message_.clear();
        if (encrypting()) {
            unsigned char none[16];
            Check(EVP_CipherFinal_ex(context_.get(), none, &ignored), algorithm_.libraryName);
            appendTag(out);
        }
    }

    const CipherAlgorithm& algorithm_;
    CipherDirection direction_;
    size_t tagBytes_;
    size_t ivBytes_;
    std::string key_;
    std::string iv_;
    std::string aad_;      // ccm: given with the lengths at the end
    std::string message_;  // ccm: the whole message
    libcrypto::CipherHandle cipher_;
    libcrypto::CipherContextHandle context_;
};

}  // namespace

std::unique_ptr<CipherBackend> MakeLibcryptoBackend(const CipherSetup& setup) {
    return std::make_unique<LibcryptoCipher>(setup);
}

}  // namespace marvessa
