/*
 * Fills a message up to whole cipher blocks, measures the message in a decrypted last block, and
 * works out which paddings such a block could carry. AppendPadding writes the fill from the
 * message length alone, and UnpaddedLength checks it and answers a length, leaving the cutting to
 * its caller. PaddingsSatisfiedBy runs that same check once per padding and takes its exception as
 * a no, so detection and removal cannot disagree on a block that has bytes.
 */
#include "ciphers/BlockPadding.h"

#include "common/Errors.h"
#include "common/Hex.h"

#include <openssl/rand.h>

#include <string>

namespace marvessa {
namespace {

[[noreturn]] void Fail(Padding padding, const std::string& check) {
    ThrowError(std::string(PaddingName(padding)) + " padding: " + check +
               " (wrong key or iv, or another padding?)");
}

// The count in the last byte, for the paddings that end with one.
size_t CountOf(Padding padding, std::string_view block) {
    const auto count = static_cast<unsigned char>(block.back());
    // Keeps the callers' block.size() - count from wrapping below zero. For a 16-byte block 0x10
    // passes, meaning all fill, and 0x11 fails. The block must not be empty, which UnpaddedLength
    // rules out before coming here.
    if (count == 0 || count > block.size())
        Fail(padding, "the last byte is " + ByteLiteral(count, HexCase::Lower) + "; it must be 1 to " +
                          std::to_string(block.size()));
    return count;
}

bool Satisfies(Padding padding, std::string_view block) {
    // Settled before the call below, since UnpaddedLength answers 0 for an empty block without
    // checking anything and every padding would seem to fit.
    if (block.empty()) return !PaddingNeedsBlock(padding);
    try {
        UnpaddedLength(padding, block);
        return true;
    } catch (const OperationError&) {
        return false;
    }
}

}  // namespace

std::optional<Padding> PaddingByName(std::string_view name) {
    // Both names give one value, so PaddingName turns "pkcs5" into "pkcs7". Matching is exact,
    // case included.
    if (name == "pkcs7" || name == "pkcs5") return Padding::Pkcs7;
    if (name == "zero") return Padding::Zero;
    if (name == "x923") return Padding::X923;
    if (name == "iso7816") return Padding::Iso7816;
    if (name == "iso10126") return Padding::Iso10126;
    if (name == "none") return Padding::None;
    return std::nullopt;
}

std::string_view PaddingName(Padding padding) {
    switch (padding) {
        case Padding::Pkcs7:
            return "pkcs7";
        case Padding::Zero:
            return "zero";
        case Padding::X923:
            return "x923";
        case Padding::Iso7816:
            return "iso7816";
        case Padding::Iso10126:
            return "iso10126";
        case Padding::None:
            return "none";
    }
    return {};
}

bool PaddingNeedsBlock(Padding padding) {
    // The other paddings add at least one byte even to an empty message, so their ciphertext is
    // never empty.
    return padding != Padding::Zero && padding != Padding::None;
}

void AppendPadding(Padding padding, size_t messageLength, size_t blockSize, std::string& out) {
    // With 16-byte blocks, 20 bytes give 12 and 32 bytes give 16, not 0. The cases below therefore
    // read count == blockSize as "already whole blocks".
    const size_t count = blockSize - messageLength % blockSize;  // 1 to blockSize
    switch (padding) {
        case Padding::Pkcs7:
            out.append(count, static_cast<char>(count));
            return;
        case Padding::Zero:
            if (count != blockSize) out.append(count, '\0');
            return;
        case Padding::X923:
            out.append(count - 1, '\0');
            out += static_cast<char>(count);
            return;
        case Padding::Iso7816:
            out += '\x80';
            out.append(count - 1, '\0');
            return;
        case Padding::Iso10126: {
            const size_t start = out.size();
            out.resize(start + count);
            // The last byte is left out because it holds the count; a count of 1 leaves nothing to
            // randomize.
            if (count > 1 &&
                RAND_bytes(reinterpret_cast<unsigned char*>(out.data() + start), static_cast<int>(count - 1)) != 1)
                ThrowError("no random bytes for iso10126 padding");
            out.back() = static_cast<char>(count);
            return;
        }
        case Padding::None:
            if (count != blockSize)
                ThrowError("the plaintext is " + std::to_string(messageLength) +
                           " bytes; padding none needs a multiple of " + std::to_string(blockSize));
            return;
    }
}

size_t UnpaddedLength(Padding padding, std::string_view block) {
    if (block.empty()) return 0;
    switch (padding) {
        case Padding::Pkcs7: {
            const size_t count = CountOf(padding, block);
            // A 16-byte block ending in 04 04 04 04 has bytes 12 to 15 compared and gives 12.
            for (size_t i = block.size() - count; i < block.size(); ++i)
                if (static_cast<unsigned char>(block[i]) != count)
                    Fail(padding, "the last " + std::to_string(count) + " bytes must all be " +
                                      ByteLiteral(static_cast<unsigned char>(count), HexCase::Lower) + "; byte " +
                                      std::to_string(i + 1) + " of the last block is " +
                                      ByteLiteral(static_cast<unsigned char>(block[i]), HexCase::Lower));
            return block.size() - count;
        }
        case Padding::Zero: {
            size_t length = block.size();
            while (length > 0 && block[length - 1] == '\0') --length;
            return length;
        }
        // Only the count is checked: X9.23 writers fill with zeros (as we
        // do) or, as BouncyCastle does, with random bytes.
        case Padding::X923:
        case Padding::Iso10126:
            return block.size() - CountOf(padding, block);
        case Padding::Iso7816: {
            size_t at = block.size();
            while (at > 0 && block[at - 1] == '\0') --at;
            // The at == 0 test comes first so that block[at - 1] is never read before the start. A
            // 16-byte block ending in 80 00 00 stops at 14 and gives 13; zeros of the message
            // ahead of the marker survive.
            if (at == 0 || static_cast<unsigned char>(block[at - 1]) != 0x80)
                Fail(padding, at == 0 ? std::string("the last block is all zeros; it must hold a 0x80 marker")
                                      : "the byte before the trailing zeros is " +
                                            ByteLiteral(static_cast<unsigned char>(block[at - 1]), HexCase::Lower) +
                                            "; it must be the 0x80 marker");
            return at - 1;
        }
        case Padding::None:
            return block.size();
    }
    return block.size();
}

std::vector<Padding> PaddingsSatisfiedBy(std::string_view lastBlock) {
    std::vector<Padding> satisfied;
    // Several can fit at once: a block ending in 01 satisfies all but iso7816.
    for (const Padding padding : kAllPaddings)
        if (Satisfies(padding, lastBlock)) satisfied.push_back(padding);
    return satisfied;
}

}  // namespace marvessa
