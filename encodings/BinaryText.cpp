/*
 * Turns bytes into hex or Base64 text and back, a piece at a time. The encoder sends each piece to
 * the hex writer or the Base64 writer according to its format. The decoder does the same with its
 * readers, but when told to recognise the input it first stores the text until a character, the
 * number of digits or the end settles the format, then decodes everything stored in one go. Both
 * need finish after the last piece.
 */
#include "encodings/BinaryText.h"

#include "common/Errors.h"
#include "common/Hex.h"
#include "encodings/Base64Reader.h"

#include <cstdint>

namespace marvessa {
namespace {

constexpr size_t kRecogniseWindow = 4096;

std::string QuotedCharacter(char c) { return {'\'', c, '\''}; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Appends units for ASCII characters, growing the text once per call.
char16_t* Grow(std::u16string& out, size_t units) {
    // The pointer holds only until the string is resized again.
    const size_t start = out.size();
    out.resize(start + units);
    return out.data() + start;
}

Base64Layout LayoutOf(BinaryTextFormat format) {
    const bool url = format == BinaryTextFormat::Base64Url;
    // Base64URL goes without padding, as JWT and most URL users write it.
    return {.alphabet = url ? Base64Layout::Alphabet::Url : Base64Layout::Alphabet::Standard, .padded = !url};
}

bool IsHex(BinaryTextFormat format) {
    return format == BinaryTextFormat::LowerHex || format == BinaryTextFormat::UpperHex;
}

}  // namespace

BinaryTextEncoder::BinaryTextEncoder(BinaryTextFormat format, VectorEngine engine)
    : format_(format), engine_(UsableVectorEngine(engine)), base64_(LayoutOf(format), engine) {}

size_t BinaryTextEncoder::mostCharsFor(size_t bytes) const {
    // Hex is exactly two characters a byte with nothing held between calls, which is also why
    // writeEnd adds nothing for it.
    return IsHex(format_) ? 2 * bytes : base64_.mostCharsFor(bytes);
}

template <class Char>
Char* BinaryTextEncoder::write(std::string_view bytes, Char* at) {
    if (!IsHex(format_)) return base64_.write(bytes, at);
    return WriteHex(bytes, at, format_ == BinaryTextFormat::LowerHex ? HexCase::Lower : HexCase::Upper, engine_);
}

template <class Char>
Char* BinaryTextEncoder::writeEnd(Char* at) {
    return IsHex(format_) ? at : base64_.finish(at);
}

void BinaryTextEncoder::encode(std::string_view bytes, std::u16string& out) {
    // The text is grown to the upper bound, written in place, then cut back to where the writing
    // ended.
    char16_t* end = write(bytes, Grow(out, mostCharsFor(bytes.size())));
    out.resize(static_cast<size_t>(end - out.data()));
}

void BinaryTextEncoder::finish(std::u16string& out) {
    // Asking for zero more bytes still leaves room for the group made of the bytes already held.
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
    // Only the new piece is scanned, since undecidedDigits_ carries the count over from earlier
    // ones.
    for (const char c : text) {
        if (IsSpace(c)) continue;
        // One character that is neither space nor hex digit settles it: "Zm9v" is Base64 from its
        // "Z". Whether that character is valid Base64 is left to the reader.
        if (HexDigitValueOrNone(static_cast<unsigned char>(c)) < 0) {
            input_ = BinaryTextInput::Base64;
            break;
        }
        // A run of 4096 digits is taken as hex, which bounds how much text is put aside.
        if (++undecidedDigits_ == kRecogniseWindow) {
            input_ = BinaryTextInput::Hex;
            break;
        }
    }
    if (input_ == BinaryTextInput::Recognise) return;
    const std::string aside = std::move(undecided_);
    undecided_.clear();
    // The reader gets the text from its very beginning, so the positions in its errors count from
    // there and not from the piece that decided.
    decodeKnown(aside, bytes);
}

void BinaryTextDecoder::failAt(unsigned char byte, uint64_t position) const {
    // Only visible ASCII is quoted; a space, control code or byte above 0x7E is shown by its
    // value.
    fail((byte >= 0x21 && byte < 0x7f ? QuotedCharacter(static_cast<char>(byte)) : "byte " + ByteLiteral(byte)) +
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
    // The address is taken after the resize, which may have moved the buffer.
    auto* const begin = reinterpret_cast<unsigned char*>(bytes.data() + start);
    const unsigned char* end = base64_.feed(reinterpret_cast<const unsigned char*>(text.data()), text.size(), begin);
    failIfBase64Stopped();
    bytes.resize(start + static_cast<size_t>(end - begin));
}

void BinaryTextDecoder::failIfBase64Stopped() const {
    // The text was fed as bytes, so the UTF-16 unit loses nothing here.
    const auto c = static_cast<unsigned char>(base64_.badCharacter());
    switch (base64_.problem()) {
        case Base64Reader::Problem::None:
            return;
        case Base64Reader::Problem::BadCharacter:
            failAt(c, base64_.badPosition());
        case Base64Reader::Problem::AfterPadding:
            // This problem is raised only for characters of the alphabet, so the character can be
            // quoted without the test in failAt.
            fail(QuotedCharacter(static_cast<char>(c)) + " after '=' at character " +
                 std::to_string(base64_.badPosition()));
        case Base64Reader::Problem::Length:
            fail("its length does not make whole bytes");
    }
}

void BinaryTextDecoder::finish(std::string& bytes) {
    if (input_ == BinaryTextInput::Recognise) {
        // Only hex digits and spaces came, fewer than 4096 digits. Whole bytes need an even count,
        // so "cafe" is read as hex and "abc" as Base64; an empty text counts as hex.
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
    // The second check is needed because a wrong length only shows once the text has ended.
    failIfBase64Stopped();
    bytes.append(reinterpret_cast<const char*>(last), static_cast<size_t>(end - last));
}

}  // namespace marvessa
