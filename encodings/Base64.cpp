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
constexpr uint8_t kNotInAlphabet = 0xFF;
// How far past its last byte the decoder's vector path may store.
constexpr size_t kDecodeOvershoot = 8;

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

constexpr std::array<uint8_t, 128> MakeValueTable() {
    std::array<uint8_t, 128> table{};
    for (auto& value : table) value = kNotInAlphabet;
    for (uint8_t value = 0; value < 64; ++value)
        table[static_cast<unsigned char>(kAlphabet[value])] = value;
    return table;
}
constexpr std::array<uint8_t, 128> kValueOf = MakeValueTable();

// A 32-bit word with `byte` as its byte number `index` in memory order.
constexpr uint32_t Placed(uint32_t byte, int index) {
    const int shift = std::endian::native == std::endian::little ? 8 * index : 8 * (3 - index);
    return byte << shift;
}
constexpr uint32_t kNotAQuad = Placed(1, 3);

// For each place in a quad, every ASCII unit's bits already placed in the
// three bytes a quad gives, as a word stores them, or kNotAQuad: one OR of
// four loads decodes a quad, and one check finds a unit outside the alphabet.
constexpr std::array<std::array<uint32_t, 128>, 4> MakeQuadTables() {
    std::array<std::array<uint32_t, 128>, 4> tables{};
    for (size_t unit = 0; unit < 128; ++unit) {
        const uint32_t v = kValueOf[unit];
        if (v == kNotInAlphabet) {
            for (auto& table : tables) table[unit] = kNotAQuad;
            continue;
        }
        tables[0][unit] = Placed(v << 2, 0);
        tables[1][unit] = Placed(v >> 4, 0) | Placed((v & 0xF) << 4, 1);
        tables[2][unit] = Placed(v >> 2, 1) | Placed((v & 0x3) << 6, 2);
        tables[3][unit] = Placed(v, 2);
    }
    return tables;
}
constexpr std::array<std::array<uint32_t, 128>, 4> kQuad = MakeQuadTables();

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

uint8_t ValueOf(unsigned unit) {
    return unit < 128 ? kValueOf[unit] : kNotInAlphabet;
}

// Whether eight units from `p` are all ASCII.
bool EightAscii(const char16_t* p) {
    uint64_t units0, units1;
    std::memcpy(&units0, p, sizeof units0);
    std::memcpy(&units1, p + 4, sizeof units1);
    return ((units0 | units1) & 0xFF80FF80FF80FF80) == 0;
}
bool EightAscii(const unsigned char* p) {
    uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return (bytes & 0x8080808080808080) == 0;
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
    : engine_(UsableVectorEngine(engine)), text_(charset, Utf8Policy::Strict), validator_(engine_) {}

size_t Base64Decoder::mostUtf8BytesFor(size_t inputBytes) const {
    // Three bytes a quad, the quad the last piece cut included, and room
    // past the end for the word or vector the last bytes are stored as.
    return inputBytes / 4 * 3 + 3 + kDecodeOvershoot;
}

template <class Unit>
unsigned char* Base64Decoder::decode(const Unit* p, const Unit* const end, unsigned char* b) {
    // Locals, which the byte stores cannot alias.
    uint32_t bits = bits_;
    int values = values_;
    while (p < end) {
        // Whole groups of four alphabet characters, the body of every line.
        if (values == 0) {
#if MARVESSA_HAS_AVX2_PATH
            if constexpr (sizeof(Unit) == 1) {
                if (engine_ == VectorEngine::Avx2) p = DecodeBlocksAvx2(p, end, b);
            }
#endif
            for (; end - p >= 8; p += 8) {
                if (!EightAscii(p)) break;
                const uint32_t word0 =
                    kQuad[0][p[0]] | kQuad[1][p[1]] | kQuad[2][p[2]] | kQuad[3][p[3]];
                const uint32_t word1 =
                    kQuad[0][p[4]] | kQuad[1][p[5]] | kQuad[2][p[6]] | kQuad[3][p[7]];
                if ((word0 | word1) & kNotAQuad) break;
                std::memcpy(b, &word0, sizeof word0);
                std::memcpy(b + 3, &word1, sizeof word1);
                b += 6;
            }
            for (; end - p >= 4; p += 4) {
                if ((p[0] | p[1] | p[2] | p[3]) >= 128) break;
                const uint32_t word =
                    kQuad[0][p[0]] | kQuad[1][p[1]] | kQuad[2][p[2]] | kQuad[3][p[3]];
                if (word & kNotAQuad) break;
                std::memcpy(b, &word, sizeof word);
                b += 3;
            }
            if (p == end) break;
        }
        const uint8_t value = ValueOf(*p++);
        if (value == kNotInAlphabet) continue;
        bits = bits << 6 | value;
        if (++values == 4) {
            b[0] = static_cast<unsigned char>(bits >> 16);
            b[1] = static_cast<unsigned char>(bits >> 8);
            b[2] = static_cast<unsigned char>(bits);
            b += 3;
            bits = 0;
            values = 0;
        }
    }
    bits_ = bits;
    values_ = values;
    return b;
}

size_t Base64Decoder::finalBytes(unsigned char* out) {
    // Two values hold one whole byte, three hold two; the remaining bits are dropped.
    size_t count = 0;
    if (values_ >= 2) out[count++] = static_cast<unsigned char>(bits_ >> (6 * values_ - 8));
    if (values_ == 3) out[count++] = static_cast<unsigned char>(bits_ >> 2);
    bits_ = 0;
    values_ = 0;
    return count;
}

template <class Unit>
void Base64Decoder::decodeToUnits(const Unit* in, size_t size, std::u16string& out) {
    // The buffer only grows, so later pieces do not pay for filling it.
    const size_t mostBytes = mostUtf8BytesFor(size);
    if (bytes_.size() < mostBytes) bytes_.resize(mostBytes);
    auto* const begin = reinterpret_cast<unsigned char*>(bytes_.data());
    const unsigned char* const end = decode(in, in + size, begin);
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
    const size_t count = finalBytes(bytes);
    text_.decode({reinterpret_cast<const char*>(bytes), count}, out);
    text_.finish(out);
}

char* Base64Decoder::feedUtf8Bytes(std::string_view bytes, char* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    char* const end =
        reinterpret_cast<char*>(decode(in, in + bytes.size(), reinterpret_cast<unsigned char*>(out)));
    validator_.check({out, static_cast<size_t>(end - out)});
    return end;
}

char* Base64Decoder::finishUtf8Bytes(char* out) {
    const size_t count = finalBytes(reinterpret_cast<unsigned char*>(out));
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
