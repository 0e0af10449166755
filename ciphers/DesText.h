#pragma once

#include "ciphers/Des.h"
#include "common/Ansi.h"
#include "common/TextTransform.h"

#include <string>
#include <string_view>

namespace marvessa {

// The DES tab's key until the user types another.
inline constexpr std::u16string_view kDesTabDefaultKey = u"58026";

// The DES tab: DES-ECB of ANSI text under the folded key text, the last block
// zero-filled, the ciphertext as uppercase hex; and back, where nothing is ever
// reported and anything wrong gives an empty text.

// ECB encryption a piece at a time: bytes in, ciphertext out as blocks fill.
class DesEcbEncryption {
  public:
    explicit DesEcbEncryption(const DesKey& key) : key_(key) {}

    // Appends the ciphertext of every block the bytes complete.
    void update(std::string_view plain, std::string& cipher);
    // The last block, zero-filled. An empty text still gives one block, and 8k
    // bytes give k blocks: the fill is only ever what decryption cuts off.
    void final(std::string& cipher);

  private:
    DesKey key_;
    uint8_t pending_[8] = {};
    size_t pendingSize_ = 0;
    bool anyBlock_ = false;
};

// ECB decryption of hex text a piece at a time. The hex is read two
// characters per byte from the start (the last piece one character when the
// length is odd), each piece one or two hex digits and nothing else. The
// plaintext ends before its first zero byte; after that the rest of the hex is
// only checked.
class DesHexDecryption {
  public:
    explicit DesHexDecryption(const DesKey& key) : key_(key) {}

    // Appends the plaintext of the blocks the hex so far completes.
    void update(std::string_view hex, std::string& plain);
    // Appends the rest of the plaintext.
    void final(std::string& plain);
    // Whether the whole plaintext is void: the hex was empty or a piece was
    // not hex. What was appended before then is to be thrown away.
    bool failed() const { return bad_ || !anyPiece_; }

  private:
    void decrypt(std::string_view cipher, std::string& plain);

    DesKey key_;
    bool bad_ = false;
    bool anyPiece_ = false;
    bool cut_ = false;
    int firstDigit_ = -1;  // of a piece the last update left open
    uint8_t pending_[8] = {};
    size_t pendingSize_ = 0;
    std::string cipher_;  // scratch, reused
};

// ECB over the bytes: uppercase hex out, at least one block.
std::string DesEncryptToHex(std::string_view plain, std::string_view keyText);
// Hex (either case, odd length allowed) back to bytes, cut before the first
// zero byte. Never fails: anything wrong gives an empty result.
std::string DesDecryptFromHex(std::string_view hexText, std::string_view keyText);

// The tab's encryption of control text: the key text and the text go through
// code page 936, the hex comes out as text.
class DesEncryptTransform final : public TextTransform {
  public:
    explicit DesEncryptTransform(std::u16string_view keyText);
    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string& out) override;

  private:
    AnsiEncoder encoder_;
    DesEcbEncryption encryption_;
    std::string plain_, cipher_;  // scratch, reused
};

// The tab's decryption: the hex text goes through code page 936 (so anything
// beyond ASCII is no hex digit), the plaintext comes back from it. A bad
// piece anywhere empties the result: discardsOutput() says so at the end.
class DesDecryptTransform final : public TextTransform {
  public:
    explicit DesDecryptTransform(std::u16string_view keyText);
    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string& out) override;
    bool discardsOutput() const override { return decryption_.failed(); }

  private:
    AnsiEncoder encoder_;
    DesHexDecryption decryption_;
    AnsiDecoder decoder_;
    std::string hex_, plain_;  // scratch, reused
};

std::u16string DesEncryptText(std::u16string_view plainText, std::u16string_view keyText);
std::u16string DesDecryptText(std::u16string_view hexText, std::u16string_view keyText);

}  // namespace marvessa
