/*
 * Digests text and memory streams by one route: the public calls work out how many bytes to take
 * and hand the stream to the virtual DigestOfStream. TIdHashIntF feeds those bytes to a provider
 * context, while TIdHashNativeAndIntF does so only when a provider is available and otherwise
 * calls its built-in digest. Text is first encoded into a temporary stream.
 */
#include "digests/IdHash.h"

#include "common/Errors.h"
#include "common/Hex.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace marvessa {

namespace {

// The provider is fed in pieces of this size, so a large stream never has to
// be copied out whole.
constexpr std::size_t kProviderChunkSize = 2048;

}  // namespace

std::string SevenBitAsciiBytes(std::u16string_view text) {
    std::string bytes(text.size(), '?');
    // Only units up to U+007F replace the "?" already in place, so "A中" gives 41 3F.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] <= 0x7F) bytes[i] = static_cast<char>(text[i]);
    return bytes;
}

std::string TIdHash::HashString(std::u16string_view ASrc, TextEncoder ADestEncoding) {
    DigestMemoryStream stream;
    stream.Write(ADestEncoding ? ADestEncoding(ASrc) : SevenBitAsciiBytes(ASrc));
    // Write leaves the position at the end, where HashStream would find 0 bytes left.
    stream.Seek(0);
    return HashStream(stream);
}

std::u16string TIdHash::HashStringAsHex(std::u16string_view AStr, TextEncoder ADestEncoding) {
    return DigestToHexText(HashString(AStr, ADestEncoding));
}

std::string TIdHash::HashStream(DigestMemoryStream& AStream) {
    return DigestOfStream(AStream, AStream.Size() - AStream.Position());
}

std::string TIdHash::HashStream(DigestMemoryStream& AStream, std::int64_t AStartPos,
                                std::int64_t ASize) {
    if (AStartPos >= 0) AStream.Seek(AStartPos);
    std::int64_t size = AStream.Size() - AStream.Position();
    // ASize is only an upper limit: in a 100-byte stream, start 90 and size 20 digest the last 10
    // bytes.
    if (ASize >= 0) size = std::min(size, ASize);
    return DigestOfStream(AStream, size);
}

std::u16string TIdHashIntF::DigestToHexText(std::string_view digest) const {
    return BytesToHexText(digest);
}

void CheckDigestSize(std::int64_t size) {
    if (size < 0) throw std::invalid_argument("a digest cannot take a negative number of bytes");
}

std::string TIdHashIntF::DigestOfStream(DigestMemoryStream& stream, std::int64_t size) {
    CheckDigestSize(size);
    const std::unique_ptr<DigestProviderContext> context = OpenProviderContext();
    std::array<char, kProviderChunkSize> chunk;
    while (size > 0) {
        // A size of 5,000 is read as 2,048, 2,048 and 904 bytes.
        const auto wanted = static_cast<std::size_t>(
            std::min<std::int64_t>(size, static_cast<std::int64_t>(chunk.size())));
        if (stream.Read(chunk.data(), wanted) != wanted) throw StreamError(u"Stream read error");
        context->Update({chunk.data(), wanted});
        size -= static_cast<std::int64_t>(wanted);
    }
    return context->Final();
}

std::string TIdHashNativeAndIntF::DigestOfStream(DigestMemoryStream& stream, std::int64_t size) {
    // Checked before the choice, so that the built-in path rejects a negative size too.
    CheckDigestSize(size);
    if (IsIntfAvailable()) return TIdHashIntF::DigestOfStream(stream, size);
    return BuiltInDigestOfStream(stream, size);
}

std::string TIdHashNativeAndIntF::BuiltInDigestOfStream(DigestMemoryStream&, std::int64_t) {
    return {};
}

}  // namespace marvessa
