/*
 * Encrypts text with DES-ECB to hex and turns such hex back into text, in one call or piece by
 * piece. Encryption converts UTF-8 to GBK bytes, cuts them into 8-byte blocks and writes the
 * ciphertext as hex; decryption goes the other way. Both keep an open block in a pending buffer
 * between update() calls, and final() must follow the last one to flush it. DesEcbBlocks does the
 * cipher work for both and splits long runs over two threads.
 */
#include "ciphers/DesText.h"

#include "common/Hex.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>

namespace marvessa {
namespace {

constexpr size_t kDesBlock = 8;

// Runs `bytes` through whole blocks, keeping a block the bytes leave open in
// `pending` for the next call. Appends the output of every completed block.
void TransformCompletedBlocks(DesEcbBlocks& blocks, std::string_view bytes, char (&pending)[8],
                              size_t& pendingSize, std::string& out) {
    if (bytes.empty()) return;
    // With 3 bytes pending and 14 new ones, total is 17: out grows by 16, the first 5 new bytes
    // complete the pending block, one block runs straight from the input and 1 byte stays pending.
    const size_t total = pendingSize + bytes.size();
    if (total < kDesBlock) {
        std::memcpy(pending + pendingSize, bytes.data(), bytes.size());
        pendingSize = total;
        return;
    }
    const size_t start = out.size();
    out.resize(start + total / kDesBlock * kDesBlock);
    char* to = out.data() + start;
    size_t used = 0;
    if (pendingSize > 0) {
        // The open block goes first to keep the output in order. As total is at least 8 here, the
        // new bytes are enough to complete it.
        used = kDesBlock - pendingSize;
        std::memcpy(pending + pendingSize, bytes.data(), used);
        blocks.run(pending, to, 1);
        to += kDesBlock;
    }
    const size_t count = (bytes.size() - used) / kDesBlock;
    blocks.run(bytes.data() + used, to, count);
    used += count * kDesBlock;
    pendingSize = bytes.size() - used;
    std::memcpy(pending, bytes.data() + used, pendingSize);
}

// Zero-fills the open block and runs it.
void TransformLastBlock(DesEcbBlocks& blocks, char (&pending)[8], size_t& pendingSize, std::string& out) {
    std::fill(pending + pendingSize, pending + kDesBlock, '\0');
    pendingSize = 0;
    const size_t start = out.size();
    out.resize(start + kDesBlock);
    blocks.run(pending, out.data() + start, 1);
}

const CipherAlgorithm& DesEcb() {
    static const CipherAlgorithm& algorithm = *FindCipher("des-ecb");
    return algorithm;
}

}  // namespace

// Starts from zeros, so bytes that a short text does not reach stay zero. For "abcdefghi" the
// eighth letter lands in byte 0 (0x68) and the ninth wraps round to byte 1, which becomes 0x61 +
// 0x69 = 0xCA.
DesKey DesKeyFromText(std::string_view keyText) {
    DesKey key{};
    for (size_t k = 0; k < keyText.size(); ++k)
        key[(k + 1) % 8] = static_cast<uint8_t>(key[(k + 1) % 8] + static_cast<uint8_t>(keyText[k]));
    return key;
}

// key_ is kept because run() may build a second cipher from it later, and it must stay declared
// before cipher_, which is initialised from it.
DesEcbBlocks::DesEcbBlocks(const DesKey& key, CipherDirection direction)
    : key_(key.begin(), key.end()), direction_(direction), cipher_(DesEcb(), direction, key_, {}) {}

void DesEcbBlocks::run(const char* input, char* output, size_t count) {
    // Below this a thread costs more than it saves.
    constexpr size_t kBlocksWorthAThread = 4096;
    static const bool secondCore = std::thread::hardware_concurrency() > 1;
    const size_t half = count / 2;
    std::optional<std::thread> helper;
    std::exception_ptr helperFailure;
    if (count >= 2 * kBlocksWorthAThread && secondCore) {
        // Both parts run at the same time, so the helper gets a cipher object of its own, built
        // before its thread starts. For 9001 blocks half is 4500 and the helper takes the last
        // 4501.
        if (!helper_) helper_.emplace(DesEcb(), direction_, key_, std::string_view());
        try {
            helper.emplace([&] {
                try {
                    helper_->update({input + kDesBlock * half, kDesBlock * (count - half)},
                                    output + kDesBlock * half);
                } catch (...) {
                    // An exception leaving the thread's function would end the program, so it is
                    // carried over and rethrown after the join.
                    helperFailure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: all of it here.
        }
    }
    const size_t here = helper ? half : count;
    try {
        cipher_.update({input, kDesBlock * here}, output);
    } catch (...) {
        // Destroying a joinable std::thread calls std::terminate, and the helper may still be
        // using this call's buffers and locals, so it is joined before the exception goes on.
        if (helper) helper->join();
        throw;
    }
    if (!helper) return;
    helper->join();
    if (helperFailure) std::rethrow_exception(helperFailure);
}

void DesEcbEncryption::update(std::string_view plain, std::string& cipher) {
    if (plain.empty()) return;
    anyBlock_ = true;
    TransformCompletedBlocks(blocks_, plain, pending_, pendingSize_, cipher);
}

// Of eleven bytes, update() has turned eight into a block; the 3 left over get 5 zeros here and
// make the second. The state is then reset, so the object can take another text under the same
// key.
void DesEcbEncryption::final(std::string& cipher) {
    if (pendingSize_ > 0 || !anyBlock_)
        TransformLastBlock(blocks_, pending_, pendingSize_, cipher);
    pendingSize_ = 0;
    anyBlock_ = false;
}

void DesHexDecryption::update(std::string_view hex, std::string& plain) {
    if (hex.empty()) return;
    anyPiece_ = true;
    cipher_.clear();
    hex_.read(hex, cipher_);
    decrypt(plain);
}

void DesHexDecryption::decrypt(std::string& plain) {
    if (cut_ || hex_.failed()) return;
    const size_t start = plain.size();
    TransformCompletedBlocks(blocks_, cipher_, pending_, pendingSize_, plain);
    // Nothing records how much zero fill the last block got, so the text ends
    // at the first zero byte.
    const size_t zero = plain.find('\0', start);
    if (zero != std::string::npos) {
        plain.resize(zero);
        cut_ = true;
    }
}

void DesHexDecryption::final(std::string& plain) {
    cipher_.clear();
    // This can still add bytes or report a bad piece, so it comes before failed() is asked and
    // before the last decryption.
    hex_.finish(cipher_);
    if (failed()) return;
    decrypt(plain);
    if (!cut_ && pendingSize_ > 0) {
        // Ciphertext whose length is no multiple of 8 is filled with zeros and decrypted as well.
        // If the result has no zero byte, find() gives npos and min() keeps the full size.
        const size_t start = plain.size();
        TransformLastBlock(blocks_, pending_, pendingSize_, plain);
        plain.resize(std::min(plain.find('\0', start), plain.size()));
    }
}

std::string DesEncryptToHex(std::string_view plain, std::string_view keyText) {
    DesEcbEncryption encryption(DesKeyFromText(keyText));
    std::string cipher;
    encryption.update(plain, cipher);
    encryption.final(cipher);
    return BytesToHex(cipher);
}

std::string DesDecryptFromHex(std::string_view hexText, std::string_view keyText) {
    DesHexDecryption decryption(DesKeyFromText(keyText));
    std::string plain;
    decryption.update(hexText, plain);
    decryption.final(plain);
    return decryption.failed() ? std::string() : plain;
}

DesEncryptTransform::DesEncryptTransform(std::u16string_view keyText)
    : encryption_(DesKeyFromText(ToGbkText(keyText))) {}

void DesEncryptTransform::encrypt(std::string_view bytes, bool last) {
    // Sized, never zero-filled: the encoder says where it stopped.
    if (plain_.size() < Utf8ToGbkEncoder::MaxBytesFor(bytes.size()))
        plain_.resize(Utf8ToGbkEncoder::MaxBytesFor(bytes.size()));
    char* end = encoder_.encode(bytes, plain_.data());
    // The encoder's last bytes belong in the final block, so it is finished before
    // encryption_.final() runs.
    if (last) end = encoder_.finish(end);
    cipher_.clear();
    encryption_.update({plain_.data(), static_cast<size_t>(end - plain_.data())}, cipher_);
    if (last) encryption_.final(cipher_);
}

void DesEncryptTransform::feedUtf8(std::string_view bytes, std::u16string& out) {
    encrypt(bytes, false);
    AppendHex(cipher_, out);
}

void DesEncryptTransform::finish(std::u16string& out) {
    encrypt({}, true);
    AppendHex(cipher_, out);
}

// Code page 936 takes no more bytes than UTF-8; a block left open and the
// zero-filled last one add two blocks; each byte is two digits.
size_t DesEncryptTransform::mostUtf8BytesFor(size_t inputBytes) const {
    return 2 * (Utf8ToGbkEncoder::MaxBytesFor(inputBytes) + 16);
}

char* DesEncryptTransform::feedUtf8Bytes(std::string_view bytes, char* out) {
    encrypt(bytes, false);
    return WriteHex(cipher_, out);
}

char* DesEncryptTransform::finishUtf8Bytes(char* out) {
    encrypt({}, true);
    return WriteHex(cipher_, out);
}

DesDecryptTransform::DesDecryptTransform(std::u16string_view keyText)
    : decryption_(DesKeyFromText(ToGbkText(keyText))) {}

void DesDecryptTransform::feedUtf8(std::string_view bytes, std::u16string& out) {
    plain_.clear();
    decryption_.update(bytes, plain_);
    decoder_.decode(plain_, out);
}

void DesDecryptTransform::finish(std::u16string& out) {
    plain_.clear();
    decryption_.final(plain_);
    // A two-byte GBK character can lie across two blocks, so one decoder sees all the pieces and
    // is finished after the last.
    decoder_.decode(plain_, out);
    decoder_.finish(out);
}

std::u16string DesEncryptText(std::u16string_view plainText, std::u16string_view keyText) {
    DesEncryptTransform transform(keyText);
    return TransformWhole(transform, plainText);
}

std::u16string DesDecryptText(std::u16string_view hexText, std::u16string_view keyText) {
    // Made anew for each text: DesHexDecryption::final() does not reset its state, which failed()
    // still reads afterwards.
    DesDecryptTransform transform(keyText);
    return TransformWhole(transform, hexText);
}

}  // namespace marvessa
