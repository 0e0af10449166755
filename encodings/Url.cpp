/*
 * Percent-encodes UTF-8 bytes and decodes such text again, a piece at a time. Encoding is a table
 * lookup per byte and keeps nothing between pieces. Decoding first turns units into bytes in a
 * reused buffer, then hands them to text_, which reads them in the chosen charset. An escape or
 * surrogate pair split between two pieces is remembered in members and completed by the next feed,
 * so pieces must come in order and finish must follow the last one to settle what is still open.
 */
#include "encodings/Url.h"

#include "common/Errors.h"
#include "common/Hex.h"
#include "common/Surrogates.h"
#include "encodings/PercentTriples.h"

#include <array>
#include <string>

namespace marvessa {
namespace {

using encodings_detail::Units4;

bool IsKept(unsigned char byte) {
    // The string_view leaves out the literal's terminating zero, so byte 0 is not found in it and
    // gets escaped. "~" is not in the list either and becomes "%7E".
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') ||
           std::string_view("!$'()*-.@_").find(byte) != std::string_view::npos;
}

// What every byte is written as, with its length in the fourth unit.
const std::array<Units4, 256>& EncodedBytes() {
    static const std::array<Units4, 256> table = [] {
        // The table starts with the "%XX" form of every byte, so an escaped byte only needs its
        // length set: 0xE4 keeps "%E4" with length 3, while a space is replaced by "+" with length
        // 1.
        std::array<Units4, 256> encoded = encodings_detail::PercentTriples();
        for (int byte = 0; byte < 256; ++byte) {
            Units4& entry = encoded[byte];
            if (byte == ' ')
                entry = {u'+', 0, 0, 1};
            else if (IsKept(static_cast<unsigned char>(byte)))
                entry = {static_cast<char16_t>(byte), 0, 0, 1};
            else
                entry.unit[3] = 3;
        }
        return encoded;
    }();
    return table;
}

std::u16string MessageWithPosition(std::u16string message, size_t position) {
    for (char c : std::to_string(position)) message += static_cast<char16_t>(c);
    return message;
}

[[noreturn]] void ThrowCutEscape(size_t position) {
    throw ConversionError(MessageWithPosition(
        u"Error decoding URL style (%XX) encoded string at position ", position));
}

[[noreturn]] void ThrowInvalidEscape(char16_t first, char16_t second, size_t position) {
    std::u16string head = u"Invalid URL encoded character (%";
    head += first;
    head += second;
    head += u") at position ";
    throw ConversionError(MessageWithPosition(std::move(head), position));
}

// The byte of the two digits after a "%", whose position is given.
char EscapedByte(char16_t first, char16_t second, size_t position) {
    const int high = HexDigitValueOrNone(first);
    const int low = HexDigitValueOrNone(second);
    // Positions are counted from 0 inside the decoder and from 1 in messages: in "a%GG" the "%" is
    // at 1 and is reported as 2.
    if (high < 0 || low < 0) ThrowInvalidEscape(first, second, position + 1);
    return static_cast<char>(high << 4 | low);
}


}  // namespace

void UrlEncoder::feedUtf8(std::string_view bytes, std::u16string& out) {
    const std::array<Units4, 256>& encoded = EncodedBytes();
    const size_t start = out.size();
    out.resize(start + 3 * bytes.size() + 1);  // one unit of room for the last entry
    // Store writes a whole four-unit entry, but p moves on only by the entry's length, so the next
    // entry overwrites the surplus. Three bytes that are all escaped reserve 10 units and keep 9.
    char16_t* p = out.data() + start;
    for (const unsigned char byte : bytes) {
        encodings_detail::Store(p, encoded[byte]);
        p += encoded[byte].unit[3];
    }
    out.resize(static_cast<size_t>(p - out.data()));
}

void UrlDecoder::feed(std::u16string_view units, std::u16string& out) {
    // Three bytes a unit at most (a surrogate pair is four for two units),
    // and four for what the last piece left. The buffer only grows, so later
    // pieces do not pay for filling it.
    const size_t mostBytes = 3 * units.size() + 4;
    if (bytes_.size() < mostBytes) bytes_.resize(mostBytes);
    char* const begin = bytes_.data();
    char* b = begin;
    size_t i = 0;
    // At most one of the two can be open, since each is set only by the last units of a piece.
    if (escapeSize_ > 0) {
        i = completeEscape(units, b);
    } else if (pendingHigh_ != 0 && !units.empty()) {
        // A unit that is not the low half is left in place, and decodeUnits then reads it as
        // usual.
        if (IsLowSurrogate(units[0]))
            b = PutUtf8(b, CombineSurrogates(pendingHigh_, units[i++]));
        else
            b = PutUtf8(b, kReplacementCharacter);
        pendingHigh_ = 0;
    }
    b = decodeUnits(units, i, b);
    // Moved on only after decodeUnits, which adds its index to the count of the earlier pieces.
    position_ += units.size();
    text_.decode({begin, static_cast<size_t>(b - begin)}, out);
}

char* UrlDecoder::decodeUnits(std::u16string_view units, size_t i, char* b) {
    const char16_t* const data = units.data();
    const size_t size = units.size();
    while (i < size) {
        // The usual run: "%XX" escapes one after another.
        for (; i + 3 <= size && data[i] == u'%'; i += 3) {
            const int high = HexDigitValueOrNone(data[i + 1]);
            const int low = HexDigitValueOrNone(data[i + 2]);
            // Anything other than two digits falls through to the code below, which tells "%%"
            // from a bad escape.
            if ((high | low) < 0) break;
            *b++ = static_cast<char>(high << 4 | low);
        }
        // The run may have used up the piece, and data[i] would then lie past its end.
        if (i == size) break;
        const char16_t unit = data[i];
        if (unit == u'%') {
            // Tested before the "%XX" case, so "%%41" gives the text "%41" and a "%%" that ends a
            // piece is already whole.
            if (i + 1 < size && data[i + 1] == u'%') {
                *b++ = '%';
                i += 2;
            } else if (i + 2 < size) {
                *b++ = EscapedByte(data[i + 1], data[i + 2], position_ + i);
                i += 3;
            } else {
                // Cut by the end of the piece: the next piece completes it, or
                // the end of the text finds it cut.
                escapeSize_ = size - i;
                // For a lone "%" this stores the "%" itself, which completeEscape overwrites
                // before it is read.
                escapeUnit_ = data[size - 1];
                escapePosition_ = position_ + i;
                i = size;
            }
        } else if (unit < 0x80) {
            *b++ = unit == u'+' ? ' ' : static_cast<char>(unit);
            ++i;
        } else if (IsHighSurrogate(unit) && i + 1 == size) {
            // This case has to come before the next one, which reads the unit after the high
            // surrogate.
            pendingHigh_ = unit;
            ++i;
        } else if (IsHighSurrogate(unit) && IsLowSurrogate(data[i + 1])) {
            b = PutUtf8(b, CombineSurrogates(unit, data[i + 1]));
            i += 2;
        } else {
            b = PutUtf8(b, IsSurrogate(unit) ? kReplacementCharacter : unit);
            ++i;
        }
    }
    return b;
}

size_t UrlDecoder::completeEscape(std::u16string_view units, char*& bytes) {
    size_t taken = 0;
    // Takes two units at most. After a piece ending in "%", the units "41" first store "4" and
    // raise the size to 2, then give byte 0x41. If the piece runs out in between, the escape stays
    // open for the next one.
    while (escapeSize_ > 0 && taken < units.size()) {
        const char16_t unit = units[taken++];
        if (escapeSize_ == 2) {
            *bytes++ = EscapedByte(escapeUnit_, unit, escapePosition_);
            escapeSize_ = 0;
        } else if (unit == u'%') {
            *bytes++ = '%';
            escapeSize_ = 0;
        } else {
            escapeUnit_ = unit;
            escapeSize_ = 2;
        }
    }
    return taken;
}

void UrlDecoder::finish(std::u16string& out) {
    // Checked before text_.finish, so a cut escape is reported ahead of bytes that are not valid
    // text.
    if (escapeSize_ > 0) ThrowCutEscape(escapePosition_ + 1);
    if (pendingHigh_ != 0) {
        // The replacement character U+FFFD takes exactly three bytes in UTF-8.
        char bytes[3];
        text_.decode({bytes, static_cast<size_t>(PutUtf8(bytes, kReplacementCharacter) - bytes)}, out);
        pendingHigh_ = 0;
    }
    text_.finish(out);
}

std::u16string UrlEncodeText(std::u16string_view text) {
    UrlEncoder encoder;
    return TransformWhole(encoder, text);
}

std::u16string UrlDecodeText(std::u16string_view text) {
    // No charset is given, so the decoded bytes have to be well-formed UTF-8.
    UrlDecoder decoder;
    return TransformWhole(decoder, text);
}

}  // namespace marvessa
