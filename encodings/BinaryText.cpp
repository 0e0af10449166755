#include "encodings/BinaryText.h"

#include "common/Errors.h"
#include "common/Hex.h"
#include "encodings/Base64Avx2.h"
#include "encodings/Base64Reader.h"

#include <cstdint>

namespace marvessa {
namespace {

constexpr char kLowerHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kBase64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr size_t kRecogniseWindow = 4096;

std::string ByteText(unsigned char byte) {
    return std::string("0x") + kUpperHex[byte >> 4] + kUpperHex[byte & 15];
}

std::string QuotedCharacter(char c) { return {'\'', c, '\''}; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Appends units for ASCII characters, growing the text once per call.
char16_t* Grow(std::u16string& out, size_t units) {
    const size_t start = out.size();
    out.resize(start + units);
    return out.data() + start;
}

#if MARVESSA_HAS_AVX2_PATH
// Blocks of 24 bytes into 32 characters while 28 bytes remain (each step
// reads four bytes past its block); answers how many bytes it took.
MARVESSA_AVX2_TARGET size_t EncodeBlocksAvx2(const unsigned char* in, size_t size, bool url, char*& out) {
    size_t done = 0;
    for (; done + 28 <= size; done += 24, out += 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), EncodeEightGroups(in + done, url));
    return done;
}
#endif

}  // namespace

size_t BinaryTextEncoder::mostCharsFor(size_t bytes) const {
    if (format_ == BinaryTextFormat::LowerHex || format_ == BinaryTextFormat::UpperHex) return 2 * bytes;
    // The whole groups, and the last one that finish writes.
    return (heldSize_ + bytes) / 3 * 4 + 4;
}

template <class Char>
Char* BinaryTextEncoder::write(std::string_view bytes, Char* at) {
    if (format_ == BinaryTextFormat::LowerHex || format_ == BinaryTextFormat::UpperHex) {
        const char* digits = format_ == BinaryTextFormat::LowerHex ? kLowerHex : kUpperHex;
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            *at++ = static_cast<Char>(digits[byte >> 4]);
            *at++ = static_cast<Char>(digits[byte & 15]);
        }
        return at;
    }
    const char* alphabet = format_ == BinaryTextFormat::Base64 ? kBase64 : kBase64Url;
    const auto group = [&](Char* to, unsigned char a, unsigned char b, unsigned char c) {
        const uint32_t bits = uint32_t{a} << 16 | uint32_t{b} << 8 | c;
        to[0] = static_cast<Char>(alphabet[bits >> 18]);
        to[1] = static_cast<Char>(alphabet[bits >> 12 & 63]);
        to[2] = static_cast<Char>(alphabet[bits >> 6 & 63]);
        to[3] = static_cast<Char>(alphabet[bits & 63]);
        return to + 4;
    };
    // First complete the group the previous piece cut.
    while (heldSize_ > 0 && heldSize_ < 3 && !bytes.empty()) {
        held_[heldSize_++] = static_cast<unsigned char>(bytes.front());
        bytes.remove_prefix(1);
        if (heldSize_ == 3) {
            at = group(at, held_[0], held_[1], held_[2]);
            heldSize_ = 0;
        }
    }
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = 0;
#if MARVESSA_HAS_AVX2_PATH
    if constexpr (sizeof(Char) == 1) {
        if (engine_ == VectorEngine::Avx2)
            i = EncodeBlocksAvx2(in, bytes.size(), format_ == BinaryTextFormat::Base64Url, at);
    }
#endif
    const size_t whole = i + (bytes.size() - i) / 3 * 3;
    for (; i < whole; i += 3) at = group(at, in[i], in[i + 1], in[i + 2]);
    for (; i < bytes.size(); ++i) held_[heldSize_++] = in[i];
    return at;
}

template <class Char>
Char* BinaryTextEncoder::writeEnd(Char* at) {
    if (heldSize_ == 0) return at;
    const char* alphabet = format_ == BinaryTextFormat::Base64 ? kBase64 : kBase64Url;
    const uint32_t group = static_cast<uint32_t>(held_[0]) << 16 | (heldSize_ > 1 ? held_[1] << 8 : 0);
    *at++ = static_cast<Char>(alphabet[group >> 18]);
    *at++ = static_cast<Char>(alphabet[group >> 12 & 63]);
    if (heldSize_ > 1) *at++ = static_cast<Char>(alphabet[group >> 6 & 63]);
    if (format_ == BinaryTextFormat::Base64)
        for (size_t i = heldSize_; i < 3; ++i) *at++ = Char{'='};
    heldSize_ = 0;
    return at;
}

void BinaryTextEncoder::encode(std::string_view bytes, std::u16string& out) {
    char16_t* end = write(bytes, Grow(out, mostCharsFor(bytes.size())));
    out.resize(static_cast<size_t>(end - out.data()));
}

void BinaryTextEncoder::finish(std::u16string& out) {
    char16_t* end = writeEnd(Grow(out, mostCharsFor(0)));
    out.resize(static_cast<size_t>(end - out.data()));
}

char* BinaryTextEncoder::encode(std::string_view bytes, char* out) { return write(bytes, out); }

char* BinaryTextEncoder::finish(char* out) { return writeEnd(out); }

std::u16string EncodeBinaryText(std::string_view bytes, BinaryTextFormat format) {
    BinaryTextEncoder encoder(format);
    std::u16string out;
    encoder.encode(bytes, out);
    encoder.finish(out);
    return out;
}

BinaryTextDecoder::BinaryTextDecoder(BinaryTextInput input, std::string what, VectorEngine engine)
    : input_(input), what_(std::move(what)), base64_(Base64Policy::Strict, engine) {}

void BinaryTextDecoder::fail(std::string_view problem) const {
    ThrowError(what_ + " is not " + (input_ == BinaryTextInput::Hex ? "hex" : "Base64") + ": " +
               std::string(problem));
}

void BinaryTextDecoder::decode(std::string_view text, std::string& bytes) {
    if (input_ != BinaryTextInput::Recognise) {
        decodeKnown(text, bytes);
        return;
    }
    // Put the text aside until it shows which it is.
    undecided_.append(text);
    for (const char c : text) {
        if (IsSpace(c)) continue;
        if (HexDigitValueOrNone(static_cast<unsigned char>(c)) < 0) {
            input_ = BinaryTextInput::Base64;
            break;
        }
        if (++undecidedDigits_ == kRecogniseWindow) {
            input_ = BinaryTextInput::Hex;
            break;
        }
    }
    if (input_ == BinaryTextInput::Recognise) return;
    const std::string aside = std::move(undecided_);
    undecided_.clear();
    decodeKnown(aside, bytes);
}

void BinaryTextDecoder::failAt(unsigned char byte, uint64_t position) const {
    fail((byte >= 0x21 && byte < 0x7f ? QuotedCharacter(static_cast<char>(byte)) : "byte " + ByteText(byte)) +
         " at character " + std::to_string(position));
}

void BinaryTextDecoder::decodeKnown(std::string_view text, std::string& bytes) {
    const size_t start = bytes.size();
    if (input_ == BinaryTextInput::Hex) {
        bytes.resize(start + HexReader::mostBytesFor(text.size()));
        char* end = hex_.feed(text, bytes.data() + start);
        if (hex_.failed()) failAt(static_cast<unsigned char>(hex_.badPiece()[0]), hex_.badPosition());
        bytes.resize(static_cast<size_t>(end - bytes.data()));
        return;
    }
    bytes.resize(start + Base64Reader::mostBytesFor(text.size()));
    auto* const begin = reinterpret_cast<unsigned char*>(bytes.data() + start);
    const unsigned char* end = base64_.feed(reinterpret_cast<const unsigned char*>(text.data()), text.size(), begin);
    failIfBase64Stopped();
    bytes.resize(start + static_cast<size_t>(end - begin));
}

void BinaryTextDecoder::failIfBase64Stopped() const {
    const auto c = static_cast<unsigned char>(base64_.badCharacter());
    switch (base64_.problem()) {
        case Base64Reader::Problem::None:
            return;
        case Base64Reader::Problem::BadCharacter:
            failAt(c, base64_.badPosition());
        case Base64Reader::Problem::AfterPadding:
            fail(QuotedCharacter(static_cast<char>(c)) + " after '=' at character " +
                 std::to_string(base64_.badPosition()));
        case Base64Reader::Problem::Length:
            fail("its length does not make whole bytes");
    }
}

void BinaryTextDecoder::finish(std::string& bytes) {
    if (input_ == BinaryTextInput::Recognise) {
        input_ = undecidedDigits_ % 2 == 0 ? BinaryTextInput::Hex : BinaryTextInput::Base64;
        const std::string aside = std::move(undecided_);
        undecided_.clear();
        decodeKnown(aside, bytes);
    }
    if (input_ == BinaryTextInput::Hex) {
        if (!hex_.finish(bytes)) fail("it has an odd number of digits");
        return;
    }
    unsigned char last[2];
    const unsigned char* end = base64_.finish(last);
    failIfBase64Stopped();
    bytes.append(reinterpret_cast<const char*>(last), static_cast<size_t>(end - last));
}

}  // namespace marvessa
