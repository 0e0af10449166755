#include "ciphers/Des.h"

#include <bit>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>

namespace marvessa {
namespace {

// A block is loaded as one 64-bit word, byte k being bits 8k to 8k + 7.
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

// ---- Initial and final permutations ----

// Eight bytes of value 0 or 1 into eight bits, byte k giving bit k: every
// product bit lands on a position of its own, so nothing carries.
constexpr uint32_t GatherEight(uint64_t bits) {
    return static_cast<uint32_t>((bits * 0x0102040810204080) >> 56);
}
static_assert(GatherEight(0x0100000000000001) == 0x81);

constexpr uint64_t kLowBitOfEachByte = 0x0101010101010101;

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

// The other way round: bit k of a byte to byte k, as 0 or 1.
constexpr std::array<uint64_t, 256> MakeSpreadTable() {
    std::array<uint64_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        for (int k = 0; k < 8; ++k) table[v] |= uint64_t((v >> k) & 1) << (8 * k);
    return table;
}
constexpr std::array<uint64_t, 256> kSpread = MakeSpreadTable();

// Halves are packed 32-bit words, FIPS bit 1 (of L or R) the most significant.
struct Halves {
    uint32_t left, right;
};

inline Halves InitialPermutation(const uint8_t* input) {
    uint64_t block;
    std::memcpy(&block, input, sizeof block);
    uint32_t rows[8];
    for (int r = 0; r < 8; ++r) rows[r] = GatherEight((block >> kIpRowShift[r]) & kLowBitOfEachByte);
    return {rows[0] << 24 | rows[1] << 16 | rows[2] << 8 | rows[3],
            rows[4] << 24 | rows[5] << 16 | rows[6] << 8 | rows[7]};
}

// The inverse transpose, from the preoutput R16 L16 back to bytes.
inline void FinalPermutation(uint32_t first, uint32_t second, uint8_t* output) {
    const uint64_t preoutput = uint64_t{first} << 32 | second;
    uint64_t block = 0;
    for (int r = 0; r < 8; ++r)
        block |= kSpread[(preoutput >> (56 - 8 * r)) & 0xFF] << kIpRowShift[r];
    std::memcpy(output, &block, sizeof block);
}

// ---- The round function ----

// E hands S-box s the right-half bits 4s - 1 to 4s + 4 (0-based, wrapping
// round): six neighbours, so each S-box input is one slice of R repeated.
constexpr bool ExpansionTakesSixNeighbours() {
    for (int s = 0; s < 8; ++s)
        for (int k = 0; k < 6; ++k)
            if (kExpansion[6 * s + k] - 1 != (4 * s - 1 + k + 32) % 32) return false;
    return true;
}
static_assert(ExpansionTakesSixNeighbours());

// The six bits E hands S-box s sit in one byte of R rotated right by one
// (even s) or by five (odd s), at bits 2 to 7, the first of them highest: so
// a masked byte is at once the group and its offset into a table of 32-bit
// words.
constexpr int kEvenRotation = 1, kOddRotation = 5;
constexpr uint32_t kGroupMask = 0xFCFCFCFC;
constexpr int GroupByte(int s) {
    return s % 2 == 0 ? 3 - s / 2 : (6 - (s - 1) / 2) % 4;
}

constexpr bool GroupsAreBytesOfTheRotations() {
    for (int s = 0; s < 8; ++s)
        for (int k = 0; k < 6; ++k) {
            // Bit k of the group is 0-based bit (4s - 1 + k) mod 32 of R,
            // found at position 31 minus that in the packed word.
            const int position = 31 - (4 * s - 1 + k + 32) % 32;
            const int rotation = s % 2 == 0 ? kEvenRotation : kOddRotation;
            if ((position - rotation + 32) % 32 != 8 * GroupByte(s) + 7 - k) return false;
        }
    return true;
}
static_assert(GroupsAreBytesOfTheRotations());

// P of S-box s's output, as a packed half, for every six-bit input b1 ... b6
// (b1 highest).
using SpTable = std::array<std::array<uint32_t, 64>, 8>;

constexpr SpTable CombineSboxesWithP() {
    SpTable table{};
    for (int s = 0; s < 8; ++s)
        for (int v = 0; v < 64; ++v) {
            // Row b1 b6, column b2 b3 b4 b5.
            const int row = (v >> 4 & 2) | (v & 1), column = v >> 1 & 15;
            const int out = kSboxes[s][16 * row + column];
            uint32_t word = 0;
            // P's output bit i is input bit kPermutationP[i]; S-box s fills
            // input bits 4s + 1 to 4s + 4, the first from its highest bit.
            for (int i = 0; i < 32; ++i) {
                const int from = kPermutationP[i] - 1 - 4 * s;
                if (from >= 0 && from < 4 && (out >> (3 - from) & 1)) word |= 1u << (31 - i);
            }
            table[s][v] = word;
        }
    return table;
}
constexpr SpTable kSp = CombineSboxesWithP();

// Table s's entry at the offset a masked group byte gives, from the tables'
// one base address.
[[gnu::always_inline]] inline uint32_t Sp(const char* tables, int s, uint32_t groups) {
    const uint32_t offset = groups >> (8 * GroupByte(s)) & 0xFF;
    uint32_t entry;
    std::memcpy(&entry, tables + sizeof(kSp[0]) * s + offset, sizeof entry);
    return entry;
}

// f(R, K) XOR L, written over L. The subkey words hold the groups of the
// S-boxes of even and of odd number where the rotations put R's.
[[gnu::always_inline]] inline void Round(const char* tables, uint32_t r, uint32_t& l,
                                         const uint32_t* k) {
    const uint32_t even = (std::rotr(r, kEvenRotation) ^ k[0]) & kGroupMask;
    const uint32_t odd = (std::rotr(r, kOddRotation) ^ k[1]) & kGroupMask;
    l ^= (Sp(tables, 0, even) ^ Sp(tables, 1, odd)) ^ (Sp(tables, 2, even) ^ Sp(tables, 3, odd)) ^
         (Sp(tables, 4, even) ^ Sp(tables, 5, odd)) ^ (Sp(tables, 6, even) ^ Sp(tables, 7, odd));
}

// Two blocks side by side: a round of one block waits on its own table
// look-ups, so the other's fill the time. ECB blocks are independent.
void TransformTwo(const DesKeySchedule::Subkeys& k, const uint8_t* input, uint8_t* output) {
    const char* tables = reinterpret_cast<const char*>(kSp.data());
    // One base register with the tables at fixed displacements, not eight.
    asm("" : "+r"(tables));
    auto [l0, r0] = InitialPermutation(input);
    auto [l1, r1] = InitialPermutation(input + 8);
    // L and R take turns to receive the next right half, so the swap costs
    // nothing; after an even number of rounds l holds L16 and r R16.
    for (int round = 0; round < 16; round += 2) {
        Round(tables, r0, l0, k[round].data());
        Round(tables, r1, l1, k[round].data());
        Round(tables, l0, r0, k[round + 1].data());
        Round(tables, l1, r1, k[round + 1].data());
    }
    // The preoutput is R16 L16.
    FinalPermutation(r0, l0, output);
    FinalPermutation(r1, l1, output + 8);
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
        auto& words = subkeys_[use == Use::Encryption ? r : 15 - r];
        for (int s = 0; s < 8; ++s) {
            uint32_t group = 0;
            for (int k = 0; k < 6; ++k) group = group << 1 | keyBits[kSubkeyIndex[r][6 * s + k]];
            words[s % 2] |= group << (8 * GroupByte(s) + 2);
        }
    }
}

void DesTransformBlocks(const DesKeySchedule& schedule, const uint8_t* input, uint8_t* output,
                        size_t count) {
    const DesKeySchedule::Subkeys& k = schedule.subkeys();
    size_t block = 0;
    for (; block + 2 <= count; block += 2) TransformTwo(k, input + 8 * block, output + 8 * block);
    if (block < count) {
        // The last block runs beside a copy of itself.
        uint8_t two[16], out[16];
        std::memcpy(two, input + 8 * block, 8);
        std::memcpy(two + 8, input + 8 * block, 8);
        TransformTwo(k, two, out);
        std::memcpy(output + 8 * block, out, 8);
    }
}

void DesTransformManyBlocks(const DesKeySchedule& schedule, const uint8_t* input, uint8_t* output,
                            size_t count) {
    // Below this a thread costs more than it saves.
    constexpr size_t kBlocksWorthAThread = 4096;
    static const bool secondCore = std::thread::hardware_concurrency() > 1;
    if (count < 2 * kBlocksWorthAThread || !secondCore) {
        DesTransformBlocks(schedule, input, output, count);
        return;
    }
    const size_t half = count / 2;
    std::optional<std::thread> helper;
    try {
        helper.emplace([&] { DesTransformBlocks(schedule, input + 8 * half, output + 8 * half, count - half); });
    } catch (const std::system_error&) {
        // No thread to be had: all of it here.
        DesTransformBlocks(schedule, input, output, count);
        return;
    }
    DesTransformBlocks(schedule, input, output, half);
    helper->join();
}

void DesTransformBlock(const DesKeySchedule& schedule, std::span<const uint8_t, 8> input,
                       std::span<uint8_t, 8> output) {
    DesTransformBlocks(schedule, input.data(), output.data(), 1);
}

}  // namespace marvessa
