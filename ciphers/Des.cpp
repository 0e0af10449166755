#include "ciphers/Des.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marvessa {
namespace {

// The round code moves eight bit-bytes at a time as one 64-bit word, byte k
// of the block being bits 8k to 8k + 7 of the word.
static_assert(std::endian::native == std::endian::little);

// FIPS 46-3 tables, 1-based bit numbers as the standard prints them.
// clang-format off

constexpr uint8_t kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2,
    60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6,
    64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17,  9, 1,
    59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5,
    63, 55, 47, 39, 31, 23, 15, 7,
};

constexpr uint8_t kFinalPermutation[64] = {
    40, 8, 48, 16, 56, 24, 64, 32,
    39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30,
    37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28,
    35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26,
    33, 1, 41,  9, 49, 17, 57, 25,
};

constexpr uint8_t kExpansion[48] = {
    32,  1,  2,  3,  4,  5,
     4,  5,  6,  7,  8,  9,
     8,  9, 10, 11, 12, 13,
    12, 13, 14, 15, 16, 17,
    16, 17, 18, 19, 20, 21,
    20, 21, 22, 23, 24, 25,
    24, 25, 26, 27, 28, 29,
    28, 29, 30, 31, 32,  1,
};

constexpr uint8_t kPermutationP[32] = {
    16,  7, 20, 21,
    29, 12, 28, 17,
     1, 15, 23, 26,
     5, 18, 31, 10,
     2,  8, 24, 14,
    32, 27,  3,  9,
    19, 13, 30,  6,
    22, 11,  4, 25,
};

// PC-1 leaves out bits 8, 16, ..., 64: the parity bits are never read.
constexpr uint8_t kPermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17,  9,
     1, 58, 50, 42, 34, 26, 18,
    10,  2, 59, 51, 43, 35, 27,
    19, 11,  3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15,
     7, 62, 54, 46, 38, 30, 22,
    14,  6, 61, 53, 45, 37, 29,
    21, 13,  5, 28, 20, 12,  4,
};

// PC-2 picks subkey bit j from bit PC-2[j] of C D (C being bits 1 to 28).
constexpr uint8_t kPermutedChoice2[48] = {
    14, 17, 11, 24,  1,  5,
     3, 28, 15,  6, 21, 10,
    23, 19, 12,  4, 26,  8,
    16,  7, 27, 20, 13,  2,
    41, 52, 31, 37, 47, 55,
    30, 40, 51, 45, 33, 48,
    44, 49, 39, 56, 34, 53,
    46, 42, 50, 36, 29, 32,
};

// How far C and D each rotate left before round r.
constexpr int kLeftShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// S1 to S8, four rows of sixteen each.
constexpr uint8_t kSboxes[8][64] = {
    {14,  4, 13,  1,  2, 15, 11,  8,  3, 10,  6, 12,  5,  9,  0,  7,
      0, 15,  7,  4, 14,  2, 13,  1, 10,  6, 12, 11,  9,  5,  3,  8,
      4,  1, 14,  8, 13,  6,  2, 11, 15, 12,  9,  7,  3, 10,  5,  0,
     15, 12,  8,  2,  4,  9,  1,  7,  5, 11,  3, 14, 10,  0,  6, 13},
    {15,  1,  8, 14,  6, 11,  3,  4,  9,  7,  2, 13, 12,  0,  5, 10,
      3, 13,  4,  7, 15,  2,  8, 14, 12,  0,  1, 10,  6,  9, 11,  5,
      0, 14,  7, 11, 10,  4, 13,  1,  5,  8, 12,  6,  9,  3,  2, 15,
     13,  8, 10,  1,  3, 15,  4,  2, 11,  6,  7, 12,  0,  5, 14,  9},
    {10,  0,  9, 14,  6,  3, 15,  5,  1, 13, 12,  7, 11,  4,  2,  8,
     13,  7,  0,  9,  3,  4,  6, 10,  2,  8,  5, 14, 12, 11, 15,  1,
     13,  6,  4,  9,  8, 15,  3,  0, 11,  1,  2, 12,  5, 10, 14,  7,
      1, 10, 13,  0,  6,  9,  8,  7,  4, 15, 14,  3, 11,  5,  2, 12},
    { 7, 13, 14,  3,  0,  6,  9, 10,  1,  2,  8,  5, 11, 12,  4, 15,
     13,  8, 11,  5,  6, 15,  0,  3,  4,  7,  2, 12,  1, 10, 14,  9,
     10,  6,  9,  0, 12, 11,  7, 13, 15,  1,  3, 14,  5,  2,  8,  4,
      3, 15,  0,  6, 10,  1, 13,  8,  9,  4,  5, 11, 12,  7,  2, 14},
    { 2, 12,  4,  1,  7, 10, 11,  6,  8,  5,  3, 15, 13,  0, 14,  9,
     14, 11,  2, 12,  4,  7, 13,  1,  5,  0, 15, 10,  3,  9,  8,  6,
      4,  2,  1, 11, 10, 13,  7,  8, 15,  9, 12,  5,  6,  3,  0, 14,
     11,  8, 12,  7,  1, 14,  2, 13,  6, 15,  0,  9, 10,  4,  5,  3},
    {12,  1, 10, 15,  9,  2,  6,  8,  0, 13,  3,  4, 14,  7,  5, 11,
     10, 15,  4,  2,  7, 12,  9,  5,  6,  1, 13, 14,  0, 11,  3,  8,
      9, 14, 15,  5,  2,  8, 12,  3,  7,  0,  4, 10,  1, 13, 11,  6,
      4,  3,  2, 12,  9,  5, 15, 10, 11, 14,  1,  7,  6,  0,  8, 13},
    { 4, 11,  2, 14, 15,  0,  8, 13,  3, 12,  9,  7,  5, 10,  6,  1,
     13,  0, 11,  7,  4,  9,  1, 10, 14,  3,  5, 12,  2, 15,  8,  6,
      1,  4, 11, 13, 12,  3,  7, 14, 10, 15,  6,  8,  0,  5,  9,  2,
      6, 11, 13,  8,  1,  4, 10,  7,  9,  5,  0, 15, 14,  2,  3, 12},
    {13,  2,  8,  4,  6, 15, 11,  1, 10,  9,  3, 14,  5,  0, 12,  7,
      1, 15, 13,  8, 10,  3,  7,  4, 12,  5,  6, 11,  0, 14,  9,  2,
      7, 11,  4,  1,  9, 12, 14,  2,  0,  6, 10, 13, 15,  3,  5,  8,
      2,  1, 14,  7,  4, 10,  8, 13, 15, 12,  9,  0,  3,  5,  6, 11},
};

// clang-format on

// ---- The key schedule ----

// Entry [r][j] is the 0-based bit of C D (the PC-1 output) that position j of
// subkey K(r + 1) takes: PC-2 read after C and D have each rotated left by
// the shifts of rounds 1 to r + 1.
constexpr std::array<std::array<uint8_t, 48>, 16> MakeSubkeyIndexTable() {
    std::array<std::array<uint8_t, 48>, 16> table{};
    int shift = 0;
    for (int r = 0; r < 16; ++r) {
        shift += kLeftShifts[r];
        for (int j = 0; j < 48; ++j) {
            const int half = kPermutedChoice2[j] <= 28 ? 0 : 28;
            table[r][j] = static_cast<uint8_t>(half + (kPermutedChoice2[j] - 1 - half + shift) % 28);
        }
    }
    return table;
}
constexpr std::array<std::array<uint8_t, 48>, 16> kSubkeyIndex = MakeSubkeyIndexTable();

// The rotations add up to a whole turn, so K16 is PC-2 itself.
constexpr bool LastSubkeyIsPc2() {
    for (int j = 0; j < 48; ++j)
        if (kSubkeyIndex[15][j] != kPermutedChoice2[j] - 1) return false;
    return true;
}
static_assert(LastSubkeyIsPc2());

// ---- Bit-per-byte words ----

// Eight bit-bytes as one word.
using BitBytes = uint64_t;

constexpr BitBytes kLowBitOfEachByte = 0x0101010101010101;

// Bytes 0 to 5 of a word of bit-bytes as a 6-bit number, byte k giving bit k.
// The multiplier's set bits put byte k's bit at 56 + k and every other product
// bit elsewhere with no carries, so bytes 6 and 7 never reach the top byte.
constexpr unsigned GatherSix(BitBytes bits) {
    return static_cast<unsigned>((bits * 0x0102040810200000) >> 56);
}
static_assert(GatherSix(0x0000010000000001) == 0b100001);
static_assert(GatherSix(0x0101000000000000) == 0);
static_assert(GatherSix(0x0000010101010101) == 0b111111);

// ---- Initial and final permutations ----

// IP takes output bits 8r + 1 to 8r + 8 from one bit position of the input
// bytes 7, 6, ..., 0: a transpose. Row r's position, counted from the least
// significant bit.
constexpr std::array<int, 8> IpRowShifts() {
    std::array<int, 8> shifts{};
    for (int r = 0; r < 8; ++r) shifts[r] = 7 - (kInitialPermutation[8 * r] - 1) % 8;
    return shifts;
}
constexpr std::array<int, 8> kIpRowShift = IpRowShifts();

constexpr bool InitialPermutationIsATranspose() {
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (kInitialPermutation[8 * r + c] - 1 != 8 * (7 - c) + 7 - kIpRowShift[r])
                return false;
    return true;
}
static_assert(InitialPermutationIsATranspose());

constexpr bool FinalPermutationUndoesInitial() {
    for (int i = 0; i < 64; ++i)
        if (kInitialPermutation[kFinalPermutation[i] - 1] != i + 1) return false;
    return true;
}
static_assert(FinalPermutationUndoesInitial());

// The permuted block as eight words of bit-bytes: rows 0-3 are L0, rows 4-7 R0.
void InitialPermutation(const uint8_t* input, BitBytes rows[8]) {
    uint64_t block;
    std::memcpy(&block, input, sizeof block);
    for (int r = 0; r < 8; ++r)
        rows[r] = __builtin_bswap64((block >> kIpRowShift[r]) & kLowBitOfEachByte);
}

// The inverse transpose, from the preoutput R16 L16 back to packed bytes.
void FinalPermutation(const BitBytes rows[8], uint8_t* output) {
    uint64_t block = 0;
    for (int r = 0; r < 8; ++r) block |= __builtin_bswap64(rows[r]) << kIpRowShift[r];
    std::memcpy(output, &block, sizeof block);
}

// ---- The round function ----

// E hands S-box s the right-half bits 4s - 1 to 4s + 4 (0-based, wrapping
// round): six neighbours, so each S-box input is one shifted word of R.
constexpr bool ExpansionTakesSixNeighbours() {
    for (int s = 0; s < 8; ++s)
        for (int k = 0; k < 6; ++k)
            if (kExpansion[6 * s + k] - 1 != (4 * s - 1 + k + 32) % 32) return false;
    return true;
}
static_assert(ExpansionTakesSixNeighbours());

// Folding P into the S-box step: S-box output bit q (0-based) lands at this
// 0-based position of f's result.
constexpr std::array<uint8_t, 32> InvertPermutationP() {
    std::array<uint8_t, 32> destination{};
    for (int i = 0; i < 32; ++i) destination[kPermutationP[i] - 1] = static_cast<uint8_t>(i);
    return destination;
}
constexpr std::array<uint8_t, 32> kSboxOutputDestination = InvertPermutationP();

// P(S-box s output) as 32 bit-bytes, for every 6-bit input in GatherSix order
// (b1 in bit 0 ... b6 in bit 5). f is the XOR of eight such rows.
struct alignas(32) HalfBits {
    BitBytes words[4];
};
using SboxRows = std::array<std::array<HalfBits, 64>, 8>;

constexpr SboxRows CombineSboxesWithP() {
    SboxRows rows{};
    for (int s = 0; s < 8; ++s)
        for (int v = 0; v < 64; ++v) {
            const int b1 = v & 1, b2 = v >> 1 & 1, b3 = v >> 2 & 1, b4 = v >> 3 & 1,
                      b5 = v >> 4 & 1, b6 = v >> 5 & 1;
            // Row b1 b6, column b2 b3 b4 b5.
            const int index = 32 * b1 + 16 * b6 + 8 * b2 + 4 * b3 + 2 * b4 + b5;
            for (int p = 0; p < 4; ++p) {
                const int to = kSboxOutputDestination[4 * s + p];
                const BitBytes bit = (kSboxes[s][index] >> (3 - p)) & 1;
                rows[s][v].words[to / 8] |= bit << (8 * (to % 8));
            }
        }
    return rows;
}
constexpr SboxRows kSboxRows = CombineSboxesWithP();

// ---- Halves of 32 bit-bytes ----

// A half block, L or R, one byte per bit: two SSE2 registers where x86-64
// guarantees them, four words elsewhere.
#if defined(__SSE2__)
struct Half {
    __m128i low, high;  // bits 1-16, bits 17-32
};

Half MakeHalf(const BitBytes words[4]) {
    return {_mm_set_epi64x(static_cast<long long>(words[1]), static_cast<long long>(words[0])),
            _mm_set_epi64x(static_cast<long long>(words[3]), static_cast<long long>(words[2]))};
}

void StoreHalf(const Half& half, BitBytes words[4]) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words), half.low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words + 2), half.high);
}

[[gnu::always_inline]] inline Half LoadRow(const HalfBits& row) {
    const auto* bits = reinterpret_cast<const __m128i*>(&row);
    return {_mm_load_si128(bits), _mm_load_si128(bits + 1)};
}

[[gnu::always_inline]] inline Half operator^(const Half& a, const Half& b) {
    return {_mm_xor_si128(a.low, b.low), _mm_xor_si128(a.high, b.high)};
}

// The 32 bits packed, bit k being entry k: each byte's bit moved to the top
// of the byte, where movemask reads it.
[[gnu::always_inline]] inline uint32_t Pack(const Half& half) {
    const auto low = static_cast<uint32_t>(_mm_movemask_epi8(_mm_slli_epi64(half.low, 7)));
    const auto high = static_cast<uint32_t>(_mm_movemask_epi8(_mm_slli_epi64(half.high, 7)));
    return low | high << 16;
}
#else
struct Half {
    BitBytes words[4];
};

Half MakeHalf(const BitBytes words[4]) {
    return {{words[0], words[1], words[2], words[3]}};
}

void StoreHalf(const Half& half, BitBytes words[4]) {
    std::memcpy(words, half.words, sizeof half.words);
}

[[gnu::always_inline]] inline Half LoadRow(const HalfBits& row) {
    return {{row.words[0], row.words[1], row.words[2], row.words[3]}};
}

[[gnu::always_inline]] inline Half operator^(const Half& a, const Half& b) {
    return {{a.words[0] ^ b.words[0], a.words[1] ^ b.words[1], a.words[2] ^ b.words[2],
             a.words[3] ^ b.words[3]}};
}

// Eight bit-bytes into eight bits, byte k giving bit k, as GatherSix does.
constexpr uint32_t GatherEight(BitBytes bits) {
    return static_cast<uint32_t>((bits * 0x0102040810204080) >> 56);
}
static_assert(GatherEight(0x0100000000000001) == 0x81);

[[gnu::always_inline]] inline uint32_t Pack(const Half& half) {
    return GatherEight(half.words[0]) | GatherEight(half.words[1]) << 8 |
           GatherEight(half.words[2]) << 16 | GatherEight(half.words[3]) << 24;
}
#endif

// Row `offset` of the table of S-box s.
[[gnu::always_inline]] inline Half Row(int s, uint32_t offset) {
    return LoadRow(*reinterpret_cast<const HalfBits*>(
        reinterpret_cast<const char*>(&kSboxRows[s]) + offset));
}

// f(R, K) XOR L, written over L. With R packed twice into one word, the six
// bits E hands S-box s are bits 4s - 1 to 4s + 4 of it (from bit 31 for
// s = 0), shifted straight to the offset of a 32-byte row.
constexpr uint32_t kRowOffsetMask = 63 * sizeof(HalfBits);
static_assert(sizeof(HalfBits) == 32);

[[gnu::always_inline]] inline void Round(const Half& r, Half& l, const uint32_t* k) {
    const uint64_t packed = Pack(r);
    const uint64_t twice = packed | packed << 32;
    const auto offset = [twice](int firstBit) {
        const uint64_t shifted = firstBit >= 5 ? twice >> (firstBit - 5) : twice << (5 - firstBit);
        return static_cast<uint32_t>(shifted) & kRowOffsetMask;
    };
    // XORed as a tree, so that the round waits for three XORs, not eight.
    const Half s12 = Row(0, offset(31) ^ k[0]) ^ Row(1, offset(3) ^ k[1]);
    const Half s34 = Row(2, offset(7) ^ k[2]) ^ Row(3, offset(11) ^ k[3]);
    const Half s56 = Row(4, offset(15) ^ k[4]) ^ Row(5, offset(19) ^ k[5]);
    const Half s78 = Row(6, offset(23) ^ k[6]) ^ Row(7, offset(27) ^ k[7]);
    l = l ^ ((s12 ^ s34) ^ (s56 ^ s78));
}

}  // namespace

DesKey DesKeyFromText(std::string_view keyText) {
    DesKey key{};
    for (size_t k = 0; k < keyText.size(); ++k)
        key[(k + 1) % 8] =
            static_cast<uint8_t>(key[(k + 1) % 8] + static_cast<uint8_t>(keyText[k]));
    return key;
}

DesKeySchedule::DesKeySchedule(const DesKey& key, Use use) {
    uint8_t keyBits[56];  // C D, one byte per bit
    for (int i = 0; i < 56; ++i) {
        const int bit = kPermutedChoice1[i] - 1;
        keyBits[i] = (key[bit / 8] >> (7 - bit % 8)) & 1;
    }
    for (int r = 0; r < 16; ++r) {
        auto& row = rowOffsets_[use == Use::Encryption ? r : 15 - r];
        for (int s = 0; s < 8; ++s) {
            uint32_t group = 0;
            for (int k = 0; k < 6; ++k) group |= uint32_t{keyBits[kSubkeyIndex[r][6 * s + k]]} << k;
            row[s] = group * sizeof(HalfBits);
        }
    }
}

namespace {

// Lanes blocks side by side: a round of one block waits on its own table
// look-ups, so the other's fill the time. ECB blocks are independent.
template <int Lanes>
void TransformLanes(const DesKeySchedule::RowOffsets& k, const uint8_t* input, uint8_t* output,
                    BitBytes (&rows)[8]) {
    Half l[Lanes], r[Lanes];
    for (int i = 0; i < Lanes; ++i) {
        InitialPermutation(input + 8 * i, rows);
        l[i] = MakeHalf(rows);
        r[i] = MakeHalf(rows + 4);
    }
    // L and R take turns to receive the next right half, so the swap costs
    // nothing; after an even number of rounds l holds L16 and r R16.
    for (int round = 0; round < 16; round += 2) {
        for (int i = 0; i < Lanes; ++i) Round(r[i], l[i], k[round].data());
        for (int i = 0; i < Lanes; ++i) Round(l[i], r[i], k[round + 1].data());
    }
    // The preoutput is R16 L16.
    for (int i = 0; i < Lanes; ++i) {
        StoreHalf(r[i], rows);
        StoreHalf(l[i], rows + 4);
        FinalPermutation(rows, output + 8 * i);
    }
}

}  // namespace

void DesTransformBlocks(const DesKeySchedule& schedule, const uint8_t* input, uint8_t* output,
                        size_t count) {
    const DesKeySchedule::RowOffsets& k = schedule.rowOffsets();
    BitBytes rows[8];
    size_t block = 0;
    for (; block + 2 <= count; block += 2)
        TransformLanes<2>(k, input + 8 * block, output + 8 * block, rows);
    for (; block < count; ++block) TransformLanes<1>(k, input + 8 * block, output + 8 * block, rows);
}

void DesTransformBlock(const DesKeySchedule& schedule, std::span<const uint8_t, 8> input,
                       std::span<uint8_t, 8> output) {
    DesTransformBlocks(schedule, input.data(), output.data(), 1);
}

}  // namespace marvessa
