/*
 * Encodes bytes to Base64 as they arrive, in char or char16_t. Each write first completes the
 * group left over from the previous call, then encodes whole groups, by AVX2 blocks or lines where
 * these apply and by a table of character pairs otherwise, and keeps the last one or two bytes for
 * later. The held bytes and the position in the current line carry over between calls, so finish
 * must come last: it writes the short group and resets both for another text.
 */
#include "encodings/Base64Writer.h"

#include "encodings/Base64Avx2.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace marvessa {
namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrl[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr size_t kGroupsPerLine = 19;  // 76 characters
constexpr size_t kLineBytes = 3 * kGroupsPerLine;

// The two characters of every 12-bit half of a group, so that a group of
// three bytes costs two loads and two stores.
template <class Char>
struct CharacterPair {
    Char unit[2];
};
template <class Char>
using PairTable = std::array<CharacterPair<Char>, 4096>;

template <class Char>
constexpr PairTable<Char> MakePairTable(const char* alphabet) {
    PairTable<Char> table{};
    // The index is the 12 bits themselves: 0x4D6 splits into 19 and 22, giving "TW" in the
    // standard alphabet.
    for (size_t bits = 0; bits < table.size(); ++bits)
        table[bits] = {static_cast<Char>(alphabet[bits >> 6]), static_cast<Char>(alphabet[bits & 0x3F])};
    return table;
}
template <class Char>
constexpr PairTable<Char> kStandardPairs = MakePairTable<Char>(kStandard);
template <class Char>
constexpr PairTable<Char> kUrlPairs = MakePairTable<Char>(kUrl);

template <class Char>
const PairTable<Char>& PairsFor(Base64Layout::Alphabet alphabet) {
    return alphabet == Base64Layout::Alphabet::Url ? kUrlPairs<Char> : kStandardPairs<Char>;
}

// The value must fit in 24 bits, or the first index would run past the table's 4096 entries. "Man"
// is 0x4D616E, so the lookups are 0x4D6 for "TW" and 0x16E for "Fu".
template <class Char>
Char* WriteGroup(const PairTable<Char>& pairs, Char* out, uint32_t bits24) {
    std::memcpy(out, pairs[bits24 >> 12].unit, sizeof(CharacterPair<Char>));
    std::memcpy(out + 2, pairs[bits24 & 0xFFF].unit, sizeof(CharacterPair<Char>));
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
Char* WriteGroups(const PairTable<Char>& pairs, Char* out, const unsigned char* in, size_t groups,
                  const unsigned char* inEnd) {
    // The load takes eight bytes but only six are used, so the test is on the bytes left in the
    // input, not on the groups.
    for (; groups >= 2 && inEnd - in >= 8; groups -= 2, in += 6) {
        uint64_t word;
        std::memcpy(&word, in, sizeof word);
        // The first input byte has to be the most significant for the shifts below to cut the
        // groups in order.
        if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
        out = WriteGroup(pairs, out, static_cast<uint32_t>(word >> 40));
        out = WriteGroup(pairs, out, static_cast<uint32_t>(word >> 16) & 0xFFFFFF);
    }
    for (; groups > 0; --groups, in += 3)
        out = WriteGroup(pairs, out, uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | in[2]);
    return out;
}

#if MARVESSA_HAS_AVX2_PATH

// Whole lines of 57 bytes into 76 characters and CR LF each.
MARVESSA_AVX2_TARGET char* EncodeLinesAvx2(const PairTable<char>& pairs, const unsigned char* in, size_t lines,
                                           bool url, char* out) {
    for (; lines > 0; --lines, in += kLineBytes) {
        // A line is 24 + 24 + 9 bytes, giving 32 + 32 + 12 characters. The second vector step
        // reads up to byte 52 of the line's 57, so even the last line is not read past its end.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), EncodeEightGroups(in, url));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), EncodeEightGroups(in + 24, url));
        out = WriteGroups(pairs, out + 64, in + 48, 3, in + kLineBytes);
        out = WriteLineBreak(out);
    }
    return out;
}

// Blocks of 24 bytes into 32 characters while 28 bytes remain (each step
// reads four bytes past its block); answers how many groups it wrote.
MARVESSA_AVX2_TARGET size_t EncodeBlocksAvx2(const unsigned char* in, size_t size, bool url, char*& out) {
    size_t done = 0;
    // With 60 bytes the steps start at 0 and 24. One at 48 would need 76 bytes, so the result is
    // 16 groups and the caller encodes the other four.
    for (; done + 28 <= size; done += 24, out += 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), EncodeEightGroups(in + done, url));
    return done / 3;
}

#endif

}  // namespace

Base64Writer::Base64Writer(Base64Layout layout, VectorEngine engine)
    : layout_(layout), engine_(UsableVectorEngine(engine)) {}

// The answer depends on the bytes held now, so ask just before the write it is meant for. A fresh
// writer with lines answers 84 for 57 bytes: 80 for 20 groups and 4 for two breaks.
size_t Base64Writer::mostCharsFor(size_t bytes) const {
    // The held bytes complete at most one more group; the final group is one
    // more, and a line break may come before the first group.
    const size_t groups = (heldSize_ + bytes) / 3;
    if (!layout_.lines) return (groups + 1) * 4;
    return (groups + 1) * 4 + (groups / kGroupsPerLine + 1) * 2;
}

template <class Char>
Char* Base64Writer::write(std::string_view bytes, Char* p) {
    const PairTable<Char>& pairs = PairsFor<Char>(layout_.alphabet);
    // Without lines groupsInLine_ stays 0, so this limit never cuts a run short.
    const size_t groupsPerLine = layout_.lines ? kGroupsPerLine : std::numeric_limits<size_t>::max();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const inEnd = in + bytes.size();
    size_t size = bytes.size();
    // At most two bytes are held after this, which is all held_ has room for. An empty piece also
    // ends here and changes nothing.
    if (heldSize_ + size < 3) {
        std::copy(in, in + size, held_ + heldSize_);
        heldSize_ += size;
        return p;
    }
    size_t groups = (heldSize_ + size) / 3;
    // The break goes out as soon as a line is full. The test is for equality, so a caller must
    // never pass more groups than the line has left; the std::min below sees to that.
    const auto endOfGroups = [&](size_t written) {
        if (!layout_.lines) return;
        groupsInLine_ += written;
        if (groupsInLine_ == kGroupsPerLine) {
            p = WriteLineBreak(p);
            groupsInLine_ = 0;
        }
    };
    if (heldSize_ > 0) {
        unsigned char group[3];
        std::copy(held_, held_ + heldSize_, group);
        // The total is at least three here, so the piece does have the one or two bytes taken.
        const size_t taken = 3 - heldSize_;
        std::copy(in, in + taken, group + heldSize_);
        in += taken;
        size -= taken;
        heldSize_ = 0;
        groups -= 1;
        p = WriteGroup(pairs, p, uint32_t{group[0]} << 16 | uint32_t{group[1]} << 8 | group[2]);
        endOfGroups(1);
    }
    while (groups > 0) {
#if MARVESSA_HAS_AVX2_PATH
        if constexpr (sizeof(Char) == 1) {
            const bool url = layout_.alphabet == Base64Layout::Alphabet::Url;
            // Whole lines can only start at a line's beginning. A line begun by an earlier write
            // is first filled by the portable code below, and the next turn comes back here.
            if (engine_ == VectorEngine::Avx2 && layout_.lines && groupsInLine_ == 0 && groups >= kGroupsPerLine) {
                const size_t lines = groups / kGroupsPerLine;
                p = EncodeLinesAvx2(pairs, in, lines, url, p);
                in += lines * kLineBytes;
                size -= lines * kLineBytes;
                groups -= lines * kGroupsPerLine;
                // EncodeLinesAvx2 has written the breaks itself and the line count is still 0, so
                // endOfGroups must not run for these groups.
                continue;
            }
            if (engine_ == VectorEngine::Avx2 && !layout_.lines) {
                const size_t done = EncodeBlocksAvx2(in, static_cast<size_t>(inEnd - in), url, p);
                in += 3 * done;
                size -= 3 * done;
                groups -= done;
            }
        }
#endif
        const size_t inLine = std::min(groupsPerLine - groupsInLine_, groups);
        p = WriteGroups(pairs, p, in, inLine, inEnd);
        in += inLine * 3;
        size -= inLine * 3;
        groups -= inLine;
        endOfGroups(inLine);
    }
    // All whole groups are gone, so zero, one or two bytes remain.
    std::copy(in, in + size, held_);
    heldSize_ = size;
    return p;
}

template <class Char>
Char* Base64Writer::finish(Char* p) {
    if (heldSize_ > 0) {
        const uint32_t bits = uint32_t{held_[0]} << 16 | (heldSize_ == 2 ? uint32_t{held_[1]} << 8 : 0);
        // WriteGroup stores four characters, so they go to a local first and only the meaningful
        // ones are copied out. One held byte gives two: "M" is 0x4D0000, written as "TQ" and, when
        // padded, "==".
        Char group[4];
        WriteGroup(PairsFor<Char>(layout_.alphabet), group, bits);
        const size_t characters = heldSize_ + 1;
        p = std::copy(group, group + characters, p);
        if (layout_.padded) p = std::fill_n(p, 4 - characters, Char{'='});
    }
    heldSize_ = 0;
    groupsInLine_ = 0;
    return p;
}

// The template bodies are in this source file, so other files can link only to the character types
// instantiated here.
template char* Base64Writer::write(std::string_view, char*);
template char16_t* Base64Writer::write(std::string_view, char16_t*);
template char* Base64Writer::finish(char*);
template char16_t* Base64Writer::finish(char16_t*);

}  // namespace marvessa
