/*
 * Converts between text and Base64 piece by piece, with two output routes: appending UTF-16 units
 * to a string, or writing bytes into the caller's buffer. Both routes of a class run on the same
 * writer or reader, which carries incomplete groups from one piece to the next, so finish must
 * follow the last piece.
 */
#include "encodings/Base64.h"

namespace marvessa {

Base64Encoder::Base64Encoder(VectorEngine engine)
    : writer_({.alphabet = Base64Layout::Alphabet::Standard, .padded = true, .lines = true}, engine) {}

size_t Base64Encoder::mostUtf8BytesFor(size_t inputBytes) const { return writer_.mostCharsFor(inputBytes); }

// Grows the string to the upper bound, writes in place and trims to what was written. The write
// position is taken after the resize, which may move the storage.
void Base64Encoder::feedUtf8(std::string_view bytes, std::u16string& out) {
    const size_t start = out.size();
    out.resize(start + writer_.mostCharsFor(bytes.size()));
    char16_t* const end = writer_.write(bytes, out.data() + start);
    out.resize(static_cast<size_t>(end - out.data()));
}

void Base64Encoder::finish(std::u16string& out) {
    // Four units suffice: the last group is padded and has no line break after it. A lone "M" left
    // over becomes "TQ==".
    char16_t group[4];
    out.append(group, writer_.finish(group));
}

char* Base64Encoder::feedUtf8Bytes(std::string_view bytes, char* out) { return writer_.write(bytes, out); }

char* Base64Encoder::finishUtf8Bytes(char* out) { return writer_.finish(out); }

Base64Decoder::Base64Decoder(VectorEngine engine, std::optional<TextEncoding> charset)
    : reader_(Base64Policy::SkipForeign, engine), text_(charset, Utf8Policy::Strict), validator_(engine) {}

// An upper bound, since how many characters will be skipped is unknown until they are read.
size_t Base64Decoder::mostUtf8BytesFor(size_t inputBytes) const { return Base64Reader::mostBytesFor(inputBytes); }

template <class Unit>
void Base64Decoder::decodeToUnits(const Unit* in, size_t size, std::u16string& out) {
    // The buffer only grows, so later pieces do not pay for filling it.
    const size_t mostBytes = mostUtf8BytesFor(size);
    if (bytes_.size() < mostBytes) bytes_.resize(mostBytes);
    auto* const begin = reinterpret_cast<unsigned char*>(bytes_.data());
    const unsigned char* const end = reader_.feed(in, size, begin);
    // Only the part just written is passed on; beyond it bytes_ may still hold an earlier, longer
    // piece.
    text_.decode({bytes_.data(), static_cast<size_t>(end - begin)}, out);
}

void Base64Decoder::feed(std::u16string_view units, std::u16string& out) {
    decodeToUnits(units.data(), units.size(), out);
}

void Base64Decoder::feedUtf8(std::string_view bytes, std::u16string& out) {
    // Unsigned, because plain char may be signed and would turn bytes above 0x7F negative.
    decodeToUnits(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out);
}

void Base64Decoder::finish(std::u16string& out) {
    // Two or three leftover characters carry 12 or 18 bits, so at most two whole bytes: "TQ" gives
    // "M" and its last four bits are dropped.
    unsigned char bytes[2];
    const size_t count = static_cast<size_t>(reader_.finish(bytes) - bytes);
    text_.decode({reinterpret_cast<const char*>(bytes), count}, out);
    text_.finish(out);
}

char* Base64Decoder::feedUtf8Bytes(std::string_view bytes, char* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    char* const end = reinterpret_cast<char*>(reader_.feed(in, bytes.size(), reinterpret_cast<unsigned char*>(out)));
    // The check reads the bytes where they were written, so out already holds them if it fails.
    validator_.check({out, static_cast<size_t>(end - out)});
    return end;
}

char* Base64Decoder::finishUtf8Bytes(char* out) {
    auto* const start = reinterpret_cast<unsigned char*>(out);
    const size_t count = static_cast<size_t>(reader_.finish(start) - start);
    validator_.check({out, count});
    // Comes after the last bytes, since only the end of the stream shows that a multi-byte
    // character was cut short.
    validator_.finish();
    return out + count;
}

std::u16string Base64EncodeText(std::u16string_view text) {
    Base64Encoder encoder;
    return TransformWhole(encoder, text);
}

std::u16string Base64DecodeText(std::u16string_view text) {
    Base64Decoder decoder;
    return TransformWhole(decoder, text);
}

}  // namespace marvessa
