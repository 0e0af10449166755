// SM4 in GCM and CCM (RFC 8998), which OpenSSL 3.0 lacks, from libgcrypt.
#include "ciphers/CipherBackend.h"
#include "ciphers/StandardCipher.h"
#include "common/Errors.h"

#include <gcrypt.h>
#include <openssl/crypto.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

namespace marvessa {
namespace {

constexpr size_t kBlockBytes = 16;

// gcry_check_version() also initialises the library, so it comes first, and
// INITIALIZATION_FINISHED closes the set-up. The static makes threads that arrive together wait
// for a single run; if that throws, the next call tries again.
void StartLibrary() {
    // Once per process, before the first handle, as libgcrypt asks; keys
    // live in ordinary memory, as with libcrypto.
    static const bool started = [] {
        if (!gcry_check_version(GCRYPT_VERSION)) throw std::runtime_error("libgcrypt is older than the build's");
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    (void)started;
}

void Check(gcry_error_t error, std::string_view what) {
    if (error != 0) ThrowError(std::string(what) + ": " + gcry_strerror(error));
}

struct HandleCloser {
    void operator()(gcry_cipher_hd_t handle) const { gcry_cipher_close(handle); }
};
using CipherHandle = std::unique_ptr<std::remove_pointer_t<gcry_cipher_hd_t>, HandleCloser>;

// GCM passes whole blocks through as they arrive and holds back fewer than 16 bytes. CCM writes
// nothing in update() and collects the message, because its lengths must be set before any data
// goes in. Both end in finish(), which makes the tag or checks it.
class LibgcryptCipher final : public CipherBackend {
  public:
    explicit LibgcryptCipher(const CipherSetup& setup)
        : algorithm_(setup.algorithm),
          encrypting_(setup.direction == CipherDirection::Encrypt),
          tagBytes_(setup.tagBytes),
          ivBytes_(setup.iv.size()),
          aad_(setup.aad) {
        StartLibrary();
        const int mode = ccm() ? GCRY_CIPHER_MODE_CCM : GCRY_CIPHER_MODE_GCM;
        gcry_cipher_hd_t handle = nullptr;
        Check(gcry_cipher_open(&handle, GCRY_CIPHER_SM4, mode, 0), algorithm_.name);
        // Owned at once, so that a throw from the calls below closes the handle.
        handle_.reset(handle);
        Check(gcry_cipher_setkey(handle_.get(), setup.key.data(), setup.key.size()), "key");
        Check(gcry_cipher_setiv(handle_.get(), setup.iv.data(), setup.iv.size()), "iv");
        // Additional data has to precede the message. CCM's waits for finish(), since the lengths
        // must be set before it.
        if (!ccm()) Check(gcry_cipher_authenticate(handle_.get(), aad_.data(), aad_.size()), "additional data");
    }

    char* update(std::string_view in, char* out) override {
        if (ccm()) {
            CheckCcmLength(algorithm_, ivBytes_, pending_.size() + in.size());
            pending_.append(in);
            return out;
        }
        // GCM takes whole blocks until the last call: a partial one waits.
        pending_.append(in);
        // With 5 bytes pending and 30 more, 32 go through and 3 stay.
        const size_t whole = pending_.size() - pending_.size() % kBlockBytes;
        if (whole > 0) out = crypt(std::string_view(pending_).substr(0, whole), out);
        pending_.erase(0, whole);
        return out;
    }

    void finish(std::string& out, std::string_view tag) override {
        if (!encrypting_ && tag.size() != tagBytes_) throw std::logic_error("tag of the wrong length");
        if (ccm()) {
            // In libgcrypt's order: message, additional data, tag. CCM's authentication starts
            // from these lengths, so they are set before either kind of data is passed in.
            const uint64_t lengths[3] = {pending_.size(), aad_.size(), tagBytes_};
            Check(gcry_cipher_ctl(handle_.get(), GCRYCTL_SET_CCM_LENGTHS, const_cast<uint64_t*>(lengths),
                                  sizeof lengths),
                  "ccm lengths");
            Check(gcry_cipher_authenticate(handle_.get(), aad_.data(), aad_.size()), "additional data");
        }
        // Marks the next call as the last, which lets it take a length that is no multiple of 16.
        Check(gcry_cipher_final(handle_.get()), algorithm_.name);
        const size_t start = out.size();
        out.resize(start + pending_.size());
        // The last call, of any length; CCM's even when empty.
        if (!pending_.empty() || ccm()) crypt(pending_, out.data() + start);
        pending_.clear();
        if (encrypting_) {
            // GCM's shorter tags are the full one cut short; CCM's is made short.
            std::array<unsigned char, kBlockBytes> full{};
            // For a 12-byte GCM tag, 16 bytes are fetched and the first 12 appended. CCM's tag
            // length is part of its calculation, so exactly that length is asked for.
            const size_t asked = ccm() ? tagBytes_ : full.size();
            Check(gcry_cipher_gettag(handle_.get(), full.data(), asked), "tag");
            out.append(reinterpret_cast<const char*>(full.data()), tagBytes_);
            return;
        }
        bool matches = false;
        if (ccm()) {
            matches = gcry_cipher_checktag(handle_.get(), tag.data(), tag.size()) == 0;
        } else {
            std::array<unsigned char, kBlockBytes> full{};
            Check(gcry_cipher_gettag(handle_.get(), full.data(), full.size()), "tag");
            // CRYPTO_memcmp takes the same time wherever the first difference lies.
            matches = CRYPTO_memcmp(full.data(), tag.data(), tag.size()) == 0;
        }
        if (!matches) {
            // CCM's plaintext is never given out unchecked.
            if (ccm()) OPENSSL_cleanse(out.data() + start, out.size() - start);
            // For GCM this takes back only the last partial block: earlier plaintext is already
            // with the caller and must not be relied on until finish() returns.
            out.resize(start);
            ThrowTagMismatch();
        }
    }

    size_t heldBytes() const override { return pending_.size(); }

  private:
    bool ccm() const { return algorithm_.mode == CipherMode::Ccm; }

    // `in` through the cipher into `out`, which has room for it.
    char* crypt(std::string_view in, char* out) {
        Check(encrypting_ ? gcry_cipher_encrypt(handle_.get(), out, in.size(), in.data(), in.size())
                          : gcry_cipher_decrypt(handle_.get(), out, in.size(), in.data(), in.size()),
              algorithm_.name);
        // Both modes give out as many bytes as they take in; the tag is handled apart.
        return out + in.size();
    }

    // Held by reference, so the algorithm must outlive this object; the additional data is a copy.
    const CipherAlgorithm& algorithm_;
    bool encrypting_;
    size_t tagBytes_;
    size_t ivBytes_;
    std::string aad_;
    std::string pending_;  // gcm: a partial block; ccm: the whole message
    CipherHandle handle_;
};

}  // namespace

std::unique_ptr<CipherBackend> MakeLibgcryptBackend(const CipherSetup& setup) {
    return std::make_unique<LibgcryptCipher>(setup);
}

}  // namespace marvessa
