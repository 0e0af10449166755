#include "common/Utf8.h"

#include "common/Errors.h"
#include "common/Surrogates.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marvessa {
namespace {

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

// Widens ASCII bytes to units.
void WidenAscii(const unsigned char* data, size_t size, char16_t* out) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(block, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(block, zero));
    }
#endif
    for (; i < size; ++i) out[i] = data[i];
}

}  // namespace

size_t NarrowAsciiPrefix(const char16_t* units, size_t size, unsigned char* out) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 8));
        const __m128i any = _mm_and_si128(_mm_or_si128(a, b), high);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(any, zero)) != 0xFFFF) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < size && units[i] < 0x80; ++i) out[i] = static_cast<unsigned char>(units[i]);
    return i;
}

namespace {

// How many leading bytes are whole runs of five three-byte sequences with
// leads E1..EC, EE or EF, checked sixteen bytes at a time; their units are
// written when Write.
template <bool Write>
size_t ThreeByteRun(const unsigned char* data, size_t size, char16_t*& p) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i top2 = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i trail = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i top4 = _mm_set1_epi8(static_cast<char>(0xF0));
    const __m128i lead = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i surrogateLead = _mm_set1_epi8(static_cast<char>(0xED));
    constexpr int kLeads = 0x1249;   // bytes 0, 3, 6, 9, 12
    constexpr int kTrails = 0x6DB6;  // the two after each
    for (; i + 16 <= size; i += 15) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const int trails = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, top2), trail));
        const int leads = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, top4), lead)) &
                          ~_mm_movemask_epi8(_mm_cmpeq_epi8(v, lead)) &
                          ~_mm_movemask_epi8(_mm_cmpeq_epi8(v, surrogateLead));
        if ((leads & 0x7FFF) != kLeads || (trails & 0x7FFF) != kTrails) break;
        if constexpr (Write) {
            for (size_t k = i; k < i + 15; k += 3)
                *p++ = static_cast<char16_t>((data[k] & 0x0F) << 12 | (data[k + 1] & 0x3F) << 6 |
                                             (data[k + 2] & 0x3F));
        }
    }
#else
    (void)data;
    (void)size;
    (void)p;
#endif
    return i;
}

// Decodes (Write) or only checks the bytes; see Utf8Decoder::decodeComplete.
// Two instances, so that checking pays for no output.
template <bool Write>
size_t DecodeRun(Utf8Policy policy, const unsigned char* data, size_t size, bool atEnd,
                 char16_t*& p) {
    // One unit per byte at most. Without an output the bytes are only checked.
    const auto put = [&](char16_t unit) {
        if constexpr (Write) *p++ = unit;
    };
    size_t i = 0;
    while (i < size) {
        const size_t ascii = AsciiPrefixLength(data + i, size - i);
        if constexpr (Write) {
            WidenAscii(data + i, ascii, p);
            p += ascii;
        }
        i += ascii;
        // Most CJK text is three-byte sequences whose second byte needs no
        // range check beyond 80..BF (leads E1..EC, EE, EF): five of them are
        // checked at once where sixteen bytes remain, then one at a time.
        i += ThreeByteRun<Write>(data + i, size - i, p);
        while (i + 2 < size && data[i] >= 0xE1 && data[i] <= 0xEF && data[i] != 0xED &&
               (data[i + 1] & 0xC0) == 0x80 && (data[i + 2] & 0xC0) == 0x80) {
            put(static_cast<char16_t>((data[i] & 0x0F) << 12 | (data[i + 1] & 0x3F) << 6 |
                                      (data[i + 2] & 0x3F)));
            i += 3;
        }
        if (i == size) break;
        const unsigned char lead = data[i];
        if (lead < 0x80) continue;
        const int length = SequenceLength(lead);
        // Take trail bytes while they fit; what is taken is the maximal
        // subpart, which lenient decoding replaces by one U+FFFD.
        size_t taken = 1;
        if (length > 1) {
            while (taken < static_cast<size_t>(length) && i + taken < size) {
                const unsigned char byte = data[i + taken];
                const bool fits = taken == 1 ? SecondByteFits(lead, byte) : (byte & 0xC0) == 0x80;
                if (!fits) break;
                ++taken;
            }
        }
        if (length > 1 && taken == static_cast<size_t>(length)) {
            char32_t c = lead & (0xFF >> (length + 1));
            for (int k = 1; k < length; ++k) c = (c << 6) | (data[i + k] & 0x3F);
            if (c < 0x10000) {
                put(static_cast<char16_t>(c));
            } else {
                c -= 0x10000;
                put(static_cast<char16_t>(0xD800 + (c >> 10)));
                put(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
            }
        } else if (!atEnd && i + taken == size && length > 1) {
            break;  // cut by the end of the piece: wait for the rest
        } else if (policy == Utf8Policy::Strict) {
            throw EncodingError(std::u16string(kNoMappingMessage));
        } else {
            put(static_cast<char16_t>(kReplacementCharacter));
        }
        i += taken;
    }
    return i;
}

}  // namespace

// How many leading bytes are ASCII, checked sixteen at a time: most text
// people pipe through is mostly ASCII, and this is where the time goes.
size_t AsciiPrefixLength(const unsigned char* data, size_t size) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        if (_mm_movemask_epi8(block) != 0) break;
    }
#endif
    while (i < size && data[i] < 0x80) ++i;
    return i;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    unsigned char bytes[4];
    const unsigned char* end = PutUtf8(bytes, codePoint);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(end - bytes));
}

void Utf8Encoder::encode(std::u16string_view units, std::string& out) {
    const size_t start = out.size();
    out.resize(start + MaxBytesFor(units.size()));
    char* const end = encode(units, out.data() + start);
    out.resize(static_cast<size_t>(end - out.data()));
}

char* Utf8Encoder::encode(std::u16string_view units, char* out) {
    auto* p = reinterpret_cast<unsigned char*>(out);
    size_t i = 0;
    if (pendingHigh_ != 0 && !units.empty()) {
        if (IsLowSurrogate(units[0])) {
            p = PutUtf8(p, CombineSurrogates(pendingHigh_, units[0]));
            i = 1;
        } else {
            p = PutUtf8(p, kReplacementCharacter);
        }
        pendingHigh_ = 0;
    }
    while (i < units.size()) {
        const size_t ascii = NarrowAsciiPrefix(units.data() + i, units.size() - i, p);
        p += ascii;
        i += ascii;
        if (i == units.size()) break;
        const char16_t unit = units[i++];
        if (IsHighSurrogate(unit)) {
            if (i == units.size()) {
                pendingHigh_ = unit;  // its partner may come with the next piece
                break;
            }
            if (IsLowSurrogate(units[i])) {
                p = PutUtf8(p, CombineSurrogates(unit, units[i++]));
                continue;
            }
        }
        p = PutUtf8(p, IsSurrogate(unit) ? kReplacementCharacter : char32_t{unit});
    }
    return reinterpret_cast<char*>(p);
}

void Utf8Encoder::finish(std::string& out) {
    if (pendingHigh_ != 0) AppendUtf8(out, kReplacementCharacter);
    pendingHigh_ = 0;
}

std::string EncodeUtf8(std::u16string_view text) {
    std::string out;
    Utf8Encoder encoder;
    encoder.encode(text, out);
    encoder.finish(out);
    return out;
}

size_t Utf8Decoder::decodeComplete(const unsigned char* data, size_t size, bool atEnd,
                                   char16_t*& p) {
    return p ? DecodeRun<true>(policy_, data, size, atEnd, p)
             : DecodeRun<false>(policy_, data, size, atEnd, p);
}

char16_t* Utf8Decoder::run(std::string_view bytes, char16_t* p) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t size = bytes.size();
    // Complete a sequence the last piece cut, one byte at a time: it is at
    // most three bytes away.
    while (pendingSize_ > 0 && size > 0) {
        pending_[pendingSize_++] = *data++;
        --size;
        // What is left is again the start of a sequence cut by the end.
        const size_t used = decodeComplete(pending_, pendingSize_, false, p);
        std::memmove(pending_, pending_ + used, pendingSize_ - used);
        pendingSize_ -= used;
    }
    if (size == 0) return p;  // what is pending still waits
    const size_t used = decodeComplete(data, size, false, p);
    pendingSize_ = size - used;
    std::memcpy(pending_, data + used, pendingSize_);
    return p;
}

void Utf8Decoder::decode(std::string_view bytes, std::u16string& out) {
    const size_t start = out.size();
    out.resize(start + MaxUnitsFor(bytes.size()));
    try {
        char16_t* const end = decode(bytes, out.data() + start);
        out.resize(static_cast<size_t>(end - out.data()));
    } catch (...) {
        out.resize(start);
        throw;
    }
}

char16_t* Utf8Decoder::decode(std::string_view bytes, char16_t* out) {
    return run(bytes, out);
}

void Utf8Decoder::check(std::string_view bytes) {
    run(bytes, nullptr);
}

void Utf8Decoder::finish(std::u16string& out) {
    char16_t units[kMaxPending];
    char16_t* p = units;
    if (pendingSize_ > 0) decodeComplete(pending_, pendingSize_, true, p);
    pendingSize_ = 0;
    out.append(units, p);
}

void Utf8Decoder::finishCheck() {
    char16_t* none = nullptr;
    if (pendingSize_ > 0) decodeComplete(pending_, pendingSize_, true, none);
    pendingSize_ = 0;
}

std::u16string DecodeUtf8(std::string_view bytes, Utf8Policy policy) {
    std::u16string out;
    Utf8Decoder decoder(policy);
    decoder.decode(bytes, out);
    decoder.finish(out);
    return out;
}

}  // namespace marvessa
