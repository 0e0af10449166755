#include "common/Utf8.h"

#include "common/Errors.h"

namespace marvessa {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void AppendUtf16(std::u16string& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        out += static_cast<char16_t>(codePoint);
    } else {
        codePoint -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
        out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    }
}

// Length of a well-formed sequence that starts with `lead`, 0 if no sequence
// can start with it (Unicode table 3-7).
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The allowed range of the byte after `lead`; later trail bytes are 80..BF.
bool SecondByteFits(unsigned char lead, unsigned char byte) {
    switch (lead) {
        case 0xE0:
            return byte >= 0xA0 && byte <= 0xBF;
        case 0xED:
            return byte >= 0x80 && byte <= 0x9F;
        case 0xF0:
            return byte >= 0x90 && byte <= 0xBF;
        case 0xF4:
            return byte >= 0x80 && byte <= 0x8F;
        default:
            return byte >= 0x80 && byte <= 0xBF;
    }
}

}  // namespace

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string EncodeUtf8(std::u16string_view text) {
    // Sized exactly first, then written through a pointer: appending byte by
    // byte dominated every UTF-8 based encoder on large texts.
    size_t size = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            size += 1;
        } else if (unit < 0x800) {
            size += 2;
        } else if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            size += 4;
            ++i;
        } else {
            size += 3;  // the BMP above U+07FF, and U+FFFD for a lone surrogate
        }
    }
    std::string out(size, '\0');
    unsigned char* p = reinterpret_cast<unsigned char*>(out.data());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c < 0x80) {
            *p++ = static_cast<unsigned char>(c);
            continue;
        }
        if (IsHighSurrogate(static_cast<char16_t>(c)) && i + 1 < text.size() &&
            IsLowSurrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
            *p++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *p++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
        } else {
            if (c >= 0xD800 && c <= 0xDFFF) c = kReplacement;
            if (c < 0x800) {
                *p++ = static_cast<unsigned char>(0xC0 | (c >> 6));
                *p++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
                continue;
            }
            *p++ = static_cast<unsigned char>(0xE0 | (c >> 12));
        }
        *p++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::u16string DecodeUtf8(std::string_view bytes, Utf8Policy policy) {
    std::u16string out;
    out.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        const int length = SequenceLength(lead);
        // Take trail bytes while they fit; what is taken is the maximal
        // subpart, which lenient decoding replaces by one U+FFFD.
        int taken = 1;
        if (length > 1) {
            while (taken < length && i + taken < size) {
                const unsigned char byte = data[i + taken];
                const bool fits = taken == 1 ? SecondByteFits(lead, byte) : (byte & 0xC0) == 0x80;
                if (!fits) break;
                ++taken;
            }
        }
        if (length > 1 && taken == length) {
            char32_t codePoint = lead & (0xFF >> (length + 1));
            for (int k = 1; k < length; ++k) codePoint = (codePoint << 6) | (data[i + k] & 0x3F);
            AppendUtf16(out, codePoint);
        } else if (policy == Utf8Policy::Strict) {
            throw EncodingError(std::u16string(kNoMappingMessage));
        } else {
            out += static_cast<char16_t>(kReplacement);
        }
        i += taken;
    }
    return out;
}

}  // namespace marvessa
