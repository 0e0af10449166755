#include "encodings/Base64.h"

#include "encodings/Base64Avx2.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace marvessa {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kGroupsPerLine = 19;  // 76 characters
constexpr size_t kLineBytes = 3 * kGroupsPerLine;
// The two characters of every 12-bit half of a group, so that a group of
// three bytes costs two loads and two stores.
template <class Char>
struct CharacterPair {
    Char unit[2];
};

template <class Char>
constexpr std::array<CharacterPair<Char>, 4096> MakePairTable() {
    std::array<CharacterPair<Char>, 4096> table{};
    for (size_t bits = 0; bits < table.size(); ++bits)
        table[bits] = {static_cast<Char>(kAlphabet[bits >> 6]),
                       static_cast<Char>(kAlphabet[bits & 0x3F])};
    return table;
}
template <class Char>
constexpr std::array<CharacterPair<Char>, 4096> kPairs = MakePairTable<Char>();

template <class Char>
Char* WriteGroup(Char* out, uint32_t bits24) {
    std::memcpy(out, kPairs<Char>[bits24 >> 12].unit, sizeof(CharacterPair<Char>));
    std::memcpy(out + 2, kPairs<Char>[bits24 & 0xFFF].unit, sizeof(CharacterPair<Char>));
    return out + 4;
}

template <class Char>
Char* WriteLineBreak(Char* out) {
    out[0] = Char{'\r'};
    out[1] = Char{'\n'};
    return out + 2;
}

// Writes `groups` groups from `in`; the input goes on to `inEnd`, so that two
// groups can come from one 8-byte load while eight bytes remain.
template <class Char>
Char* WriteGroups(Char* out, const unsigned char* in, size_t groups, const unsigned char* inEnd) {
    for (; groups >= 2 && inEnd - in >= 8; groups -= 2, in += 6) {
        uint64_t word;
        std::memcpy(&word, in, sizeof word);
        if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
        out = WriteGroup(out, static_cast<uint32_t>(word >> 40));
        out = WriteGroup(out, static_cast<uint32_t>(word >> 16) & 0xFFFFFF);
    }
    for (; groups > 0; --groups, in += 3)
        out = WriteGroup(out, uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | in[2]);
    return out;
}

#if MARVESSA_HAS_AVX2_PATH

// Whole lines of 57 bytes into 76 characters and CR LF each.
MARVESSA_AVX2_TARGET char* EncodeLinesAvx2(const unsigned char* in, size_t lines, char* out) {
    for (; lines > 0; --lines, in += kLineBytes) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), EncodeEightGroups(in));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), EncodeEightGroups(in + 24));
        out = WriteGroups(out + 64, in + 48, 3, in + kLineBytes);
        out = WriteLineBreak(out);
    }
    return out;
}

#endif

}  // namespace

Base64Encoder::Base64Encoder(VectorEngine engine) : engine_(UsableVectorEngine(engine)) {}

size_t Base64Encoder::mostUtf8BytesFor(size_t inputBytes) const {
    // The two held bytes complete at most one more group; the final group
    // is one more, and a line break may come before the first group.
    const size_t groups = (inputBytes + 2) / 3;
    return (groups + 1) * 4 + (groups / kGroupsPerLine + 1) * 2;
}

template <class Char>
Char* Base64Encoder::encode(std::string_view bytes, Char* p) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const inEnd = in + bytes.size();
    size_t size = bytes.size();
    if (heldSize_ + size < 3) {
        std::copy(in, in + size, held_ + heldSize_);
        heldSize_ += size;
        return p;
    }
    size_t groups = (heldSize_ + size) / 3;
    if (heldSize_ > 0) {
        unsigned char group[3];
        std::copy(held_, held_ + heldSize_, group);
        const size_t taken = 3 - heldSize_;
        std::copy(in, in + taken, group + heldSize_);
        in += taken;
        size -= taken;
        heldSize_ = 0;
        groups -= 1;
        p = WriteGroup(p, uint32_t{group[0]} << 16 | uint32_t{group[1]} << 8 | group[2]);
        if (++groupsInLine_ == kGroupsPerLine) {
            p = WriteLineBreak(p);
            groupsInLine_ = 0;
        }
    }
    while (groups > 0) {
#if MARVESSA_HAS_AVX2_PATH
        if constexpr (sizeof(Char) == 1) {
            if (engine_ == VectorEngine::Avx2 && groupsInLine_ == 0 && groups >= kGroupsPerLine) {
                const size_t lines = groups / kGroupsPerLine;
                p = EncodeLinesAvx2(in, lines, p);
                in += lines * kLineBytes;
                size -= lines * kLineBytes;
                groups -= lines * kGroupsPerLine;
                continue;
            }
        }
#endif
        const size_t inLine = std::min(kGroupsPerLine - groupsInLine_, groups);
        p = WriteGroups(p, in, inLine, inEnd);
        in += inLine * 3;
        size -= inLine * 3;
        groups -= inLine;
        groupsInLine_ += inLine;
        if (groupsInLine_ == kGroupsPerLine) {
            p = WriteLineBreak(p);
            groupsInLine_ = 0;
        }
    }
    std::copy(in, in + size, held_);
    heldSize_ = size;
    return p;
}

template <class Char>
Char* Base64Encoder::encodeEnd(Char* p) {
    if (heldSize_ > 0) {
        const uint32_t bits =
            uint32_t{held_[0]} << 16 | (heldSize_ == 2 ? uint32_t{held_[1]} << 8 : 0);
        WriteGroup(p, bits);
        p[3] = Char{'='};
        if (heldSize_ == 1) p[2] = Char{'='};
        p += 4;
    }
    heldSize_ = 0;
    groupsInLine_ = 0;
    return p;
}

void Base64Encoder::feedUtf8(std::string_view bytes, std::u16string& out) {
    const size_t start = out.size();
    out.resize(start + mostUtf8BytesFor(bytes.size()));
    char16_t* const end = encode(bytes, out.data() + start);
    out.resize(static_cast<size_t>(end - out.data()));
}

void Base64Encoder::finish(std::u16string& out) {
    char16_t group[4];
    out.append(group, encodeEnd(group));
}

char* Base64Encoder::feedUtf8Bytes(std::string_view bytes, char* out) {
    return encode(bytes, out);
}

char* Base64Encoder::finishUtf8Bytes(char* out) {
    return encodeEnd(out);
}

Base64Decoder::Base64Decoder(VectorEngine engine, std::optional<TextEncoding> charset)
    : reader_(Base64Policy::SkipForeign, engine), text_(charset, Utf8Policy::Strict), validator_(engine) {}

size_t Base64Decoder::mostUtf8BytesFor(size_t inputBytes) const { return Base64Reader::mostBytesFor(inputBytes); }

template <class Unit>
void Base64Decoder::decodeToUnits(const Unit* in, size_t size, std::u16string& out) {
    // The buffer only grows, so later pieces do not pay for filling it.
    const size_t mostBytes = mostUtf8BytesFor(size);
    if (bytes_.size() < mostBytes) bytes_.resize(mostBytes);
    auto* const begin = reinterpret_cast<unsigned char*>(bytes_.data());
    const unsigned char* const end = reader_.feed(in, size, begin);
    text_.decode({bytes_.data(), static_cast<size_t>(end - begin)}, out);
}

void Base64Decoder::feed(std::u16string_view units, std::u16string& out) {
    decodeToUnits(units.data(), units.size(), out);
}

void Base64Decoder::feedUtf8(std::string_view bytes, std::u16string& out) {
    decodeToUnits(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out);
}

void Base64Decoder::finish(std::u16string& out) {
    unsigned char bytes[2];
    const size_t count = static_cast<size_t>(reader_.finish(bytes) - bytes);
    text_.decode({reinterpret_cast<const char*>(bytes), count}, out);
    text_.finish(out);
}

char* Base64Decoder::feedUtf8Bytes(std::string_view bytes, char* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    char* const end = reinterpret_cast<char*>(reader_.feed(in, bytes.size(), reinterpret_cast<unsigned char*>(out)));
    validator_.check({out, static_cast<size_t>(end - out)});
    return end;
}

char* Base64Decoder::finishUtf8Bytes(char* out) {
    auto* const start = reinterpret_cast<unsigned char*>(out);
    const size_t count = static_cast<size_t>(reader_.finish(start) - start);
    validator_.check({out, count});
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
