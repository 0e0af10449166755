#pragma once

#include "ciphers/StandardCipher.h"
#include "encodings/Gbk.h"
#include "common/Hex.h"
#include "common/TextTransform.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

// The DES tab's key until the user types another.
inline constexpr std::u16string_view kDesTabDefaultKey = u"58026";

// The DES tab: DES-ECB of ANSI text under the folded key text, the last block
// zero-filled, the ciphertext as uppercase hex; and back, where nothing is ever
// reported and anything wrong gives an empty text.

using DesKey = std::array<uint8_t, 8>;

// Adds key byte k into folded byte (k + 1) mod 8, modulo 256. No hashing, no
// parity: this is the format other tools must reproduce.
DesKey DesKeyFromText(std::string_view keyText);

// DES-ECB over whole blocks under one key. Blocks are independent, so a long
// run is shared with a second thread where the machine has another core.
class DesEcbBlocks {
  public:
    DesEcbBlocks(const DesKey& key, CipherDirection direction);

    // `count` blocks from `input` to `output`, which must not overlap.
    void run(const char* input, char* output, size_t count);

  private:
    std::string key_;
    CipherDirection direction_;
    StandardCipher cipher_;
    std::optional<StandardCipher> helper_;  // the second thread's, made when first needed
};

// ECB encryption a piece at a time: bytes in, ciphertext out as blocks fill.
class DesEcbEncryption {
  public:
    explicit DesEcbEncryption(const DesKey& key) : blocks_(key, CipherDirection::Encrypt) {}

    // Appends the ciphertext of every block the bytes complete.
    void update(std::string_view plain, std::string& cipher);
    // The last block, zero-filled. An empty text still gives one block, and 8k
    // bytes give k blocks: the fill is only ever what decryption cuts off.
    void final(std::string& cipher);

  private:
    DesEcbBlocks blocks_;
    char pending_[8] = {};
    size_t pendingSize_ = 0;
    bool anyBlock_ = false;
};

// ECB decryption of hex text a piece at a time, read as HexPairReader reads
// it. The plaintext ends before its first zero byte; after that the rest of
// the hex is only checked.
class DesHexDecryption {
  public:
    explicit DesHexDecryption(const DesKey& key) : blocks_(key, CipherDirection::Decrypt) {}

    // Appends the plaintext of the blocks the hex so far completes. Hex digits
    // are ASCII, so the bytes of any ASCII-compatible encoding read alike: any
    // other byte is a bad piece.
    void update(std::string_view hex, std::string& plain);
    // Appends the rest of the plaintext.
    void final(std::string& plain);
    // Whether the whole plaintext is void: the hex was empty or a piece was
    // not hex. What was appended before then is to be thrown away.
    bool failed() const { return hex_.failed() || !anyPiece_; }

  private:
    void decrypt(std::string& plain);

    DesEcbBlocks blocks_;
    HexPairReader hex_{HexPairReader::OnBadPiece::Flag};
    bool anyPiece_ = false;
    bool cut_ = false;
    char pending_[8] = {};
    size_t pendingSize_ = 0;
    std::string cipher_;  // scratch, reused
};

// ECB over the bytes: uppercase hex out, at least one block.
std::string DesEncryptToHex(std::string_view plain, std::string_view keyText);
// Hex (either case, odd length allowed) back to bytes, cut before the first
// zero byte. Never fails: anything wrong gives an empty result.
std::string DesDecryptFromHex(std::string_view hexText, std::string_view keyText);

// The tab's encryption of control text: the key text and the text go through
// code page 936, the hex comes out as text. It reads the text's UTF-8, and
// writes the hex as bytes on the command line.
class DesEncryptTransform final : public TextTransform {
  public:
    explicit DesEncryptTransform(std::u16string_view keyText);

    TextInput input() const override { return TextInput::Utf8Bytes; }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;

    bool writesUtf8Bytes() const override { return true; }
    size_t mostUtf8BytesFor(size_t inputBytes) const override;
    char* feedUtf8Bytes(std::string_view bytes, char* out) override;
    char* finishUtf8Bytes(char* out) override;

  private:
    // The ciphertext of the blocks the bytes complete (the last one too at
    // the end) into cipher_.
    void encrypt(std::string_view bytes, bool last);

    Utf8ToGbkEncoder encoder_;
    DesEcbEncryption encryption_;
    std::string plain_, cipher_;  // scratch, reused
};

// The tab's decryption: the plaintext comes back from code page 936. A bad
// piece anywhere empties the result: discardsOutput() says so at the end.
class DesDecryptTransform final : public TextTransform {
  public:
    explicit DesDecryptTransform(std::u16string_view keyText);
    // Hex digits are ASCII, so the text's UTF-8 bytes read as its units do.
    TextInput input() const override { return TextInput::Utf8Bytes; }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;
    bool discardsOutput() const override { return decryption_.failed(); }

  private:
    DesHexDecryption decryption_;
    GbkDecoder decoder_;
    std::string plain_;  // scratch, reused
};

std::u16string DesEncryptText(std::u16string_view plainText, std::u16string_view keyText);
std::u16string DesDecryptText(std::u16string_view hexText, std::u16string_view keyText);

}  // namespace marvessa
