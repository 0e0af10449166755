#include "ciphers/Aes.h"

#include "ciphers/AesHardware.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace marvessa {
namespace {

// ---- Constant tables (FIPS 197, 5.1.1 and 5.1.3), built at compile time ----

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    for (; b; b >>= 1) {
        if (b & 1) product ^= a;
        a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
    }
    return product;
}

struct ByteTables {
    std::array<uint8_t, 256> sbox{};
    std::array<uint8_t, 256> inverseSbox{};
};

// S[x] is the affine transform of x's multiplicative inverse (0 maps to 0).
// Inverses come from powers of the generator 3, which keeps the compile-time
// work small.
constexpr ByteTables MakeSboxes() {
    std::array<uint8_t, 256> power{}, logarithm{};
    uint8_t x = 1;
    for (int i = 0; i < 255; ++i) {
        power[i] = x;
        logarithm[x] = static_cast<uint8_t>(i);
        x = Multiply(x, 3);
    }
    ByteTables tables;
    for (int value = 0; value < 256; ++value) {
        const uint8_t inverse = value ? power[(255 - logarithm[value]) % 255] : 0;
        const auto rotl = [](uint8_t b, int k) {
            return static_cast<uint8_t>((b << k) | (b >> (8 - k)));
        };
        const uint8_t s = inverse ^ rotl(inverse, 1) ^ rotl(inverse, 2) ^ rotl(inverse, 3) ^
                          rotl(inverse, 4) ^ 0x63;
        tables.sbox[value] = s;
        tables.inverseSbox[s] = static_cast<uint8_t>(value);
    }
    return tables;
}
constexpr ByteTables kByteTables = MakeSboxes();
static_assert(kByteTables.sbox[0x00] == 0x63 && kByteTables.sbox[0x53] == 0xED,
              "FIPS 197 figure 7 and its worked example S(53) = ED");

constexpr uint32_t Word(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return b0 | uint32_t{b1} << 8 | uint32_t{b2} << 16 | uint32_t{b3} << 24;
}

struct WordTables {
    std::array<uint32_t, 256> sbox, inverseSbox, t0, it0;
};

// T0[x] is the MixColumns column of S[x] in row 0: 2S, S, S, 3S from the low
// byte up; IT0[x] the InvMixColumns column of S^-1[x]: 14, 9, 13, 11 times it.
// The tables of rows 1 to 3 are rotations of these, done in the round.
constexpr WordTables MakeWordTables() {
    WordTables tables{};
    for (int x = 0; x < 256; ++x) {
        const uint8_t s = kByteTables.sbox[x];
        const uint8_t i = kByteTables.inverseSbox[x];
        tables.sbox[x] = s;
        tables.inverseSbox[x] = i;
        tables.t0[x] = Word(Multiply(s, 2), s, s, Multiply(s, 3));
        tables.it0[x] = Word(Multiply(i, 14), Multiply(i, 9), Multiply(i, 13), Multiply(i, 11));
    }
    return tables;
}
constexpr WordTables kTables = MakeWordTables();
constexpr const std::array<uint32_t, 256>& kSbox = kTables.sbox;
constexpr const std::array<uint32_t, 256>& kInverseSbox = kTables.inverseSbox;
constexpr const std::array<uint32_t, 256>& T0 = kTables.t0;
constexpr const std::array<uint32_t, 256>& IT0 = kTables.it0;

constexpr uint8_t kRoundConstants[10] = {0x01, 0x02, 0x04, 0x08, 0x10,
                                         0x20, 0x40, 0x80, 0x1B, 0x36};

// ---- Key schedule (FIPS 197, 5.2) ----

constexpr uint32_t SubWord(uint32_t w) {
    return kSbox[w & 0xFF] | kSbox[(w >> 8) & 0xFF] << 8 | kSbox[(w >> 16) & 0xFF] << 16 |
           kSbox[w >> 24] << 24;
}

// RotWord moves byte 0 to the end; with byte 0 in the low bits that is a
// right rotation.
constexpr uint32_t RotWord(uint32_t w) {
    return std::rotr(w, 8);
}

template <size_t KeyBytes, size_t Words>
void ExpandKey(const std::array<uint8_t, KeyBytes>& key, std::array<uint32_t, Words>& w) {
    constexpr size_t nk = KeyBytes / 4;
    for (size_t i = 0; i < nk; ++i)
        w[i] = Word(key[4 * i], key[4 * i + 1], key[4 * i + 2], key[4 * i + 3]);
    for (size_t i = nk; i < Words; ++i) {
        uint32_t temp = w[i - 1];
        if (i % nk == 0)
            temp = SubWord(RotWord(temp)) ^ kRoundConstants[i / nk - 1];
        else if (nk > 6 && i % nk == 4)
            temp = SubWord(temp);
        w[i] = w[i - nk] ^ temp;
    }
}

// InvMixColumns of one word: IT0 indexed through the S-box undoes S^-1 and
// leaves the bare 14, 9, 13, 11 products.
constexpr uint32_t InvMixColumn(uint32_t w) {
    return IT0[kSbox[w & 0xFF]] ^ std::rotl(IT0[kSbox[(w >> 8) & 0xFF]], 8) ^
           std::rotl(IT0[kSbox[(w >> 16) & 0xFF]], 16) ^ std::rotl(IT0[kSbox[w >> 24]], 24);
}

template <size_t KeyBytes, size_t Words>
void MakeDecryptionKey(const std::array<uint8_t, KeyBytes>& key, std::array<uint32_t, Words>& w) {
    ExpandKey(key, w);
    // The first and last round keys stay as they are, and in place: the
    // decryption rounds walk the schedule backwards.
    for (size_t i = 4; i < Words - 4; ++i) w[i] = InvMixColumn(w[i]);
}

// ---- Rounds ----

constexpr uint8_t Byte(uint32_t w, int n) {
    return static_cast<uint8_t>(w >> (8 * n));
}

using State = uint32_t[4];

// SubBytes, ShiftRows, MixColumns and AddRoundKey in one step: row r of
// column j comes from column j + r.
[[gnu::always_inline]] inline void EncryptRound(const State s, const uint32_t* roundKey, State t) {
    for (int j = 0; j < 4; ++j)
        t[j] = T0[Byte(s[j], 0)] ^ std::rotl(T0[Byte(s[(j + 1) & 3], 1)], 8) ^
               std::rotl(T0[Byte(s[(j + 2) & 3], 2)], 16) ^
               std::rotl(T0[Byte(s[(j + 3) & 3], 3)], 24) ^ roundKey[j];
}

// The last round has no MixColumns.
[[gnu::always_inline]] inline void EncryptLastRound(const State s, const uint32_t* roundKey,
                                                    State t) {
    for (int j = 0; j < 4; ++j)
        t[j] = (kSbox[Byte(s[j], 0)] | kSbox[Byte(s[(j + 1) & 3], 1)] << 8 |
                kSbox[Byte(s[(j + 2) & 3], 2)] << 16 | kSbox[Byte(s[(j + 3) & 3], 3)] << 24) ^
               roundKey[j];
}

// The equivalent inverse cipher: row r of column j comes from column j - r.
[[gnu::always_inline]] inline void DecryptRound(const State s, const uint32_t* roundKey, State t) {
    for (int j = 0; j < 4; ++j)
        t[j] = IT0[Byte(s[j], 0)] ^ std::rotl(IT0[Byte(s[(j + 3) & 3], 1)], 8) ^
               std::rotl(IT0[Byte(s[(j + 2) & 3], 2)], 16) ^
               std::rotl(IT0[Byte(s[(j + 1) & 3], 3)], 24) ^ roundKey[j];
}

[[gnu::always_inline]] inline void DecryptLastRound(const State s, const uint32_t* roundKey,
                                                    State t) {
    for (int j = 0; j < 4; ++j)
        t[j] = (kInverseSbox[Byte(s[j], 0)] | kInverseSbox[Byte(s[(j + 3) & 3], 1)] << 8 |
                kInverseSbox[Byte(s[(j + 2) & 3], 2)] << 16 |
                kInverseSbox[Byte(s[(j + 1) & 3], 3)] << 24) ^
               roundKey[j];
}

[[gnu::always_inline]] inline void Load(const uint8_t* block, const uint32_t* roundKey, State s) {
    for (int j = 0; j < 4; ++j)
        s[j] =
            Word(block[4 * j], block[4 * j + 1], block[4 * j + 2], block[4 * j + 3]) ^ roundKey[j];
}

[[gnu::always_inline]] inline void Store(const State s, uint8_t* block) {
    for (int j = 0; j < 4; ++j)
        for (int n = 0; n < 4; ++n) block[4 * j + n] = Byte(s[j], n);
}

// Two rounds a step, from s to t and back, fully unrolled, so that the
// compiler keeps the state in registers and the round keys at fixed offsets.
// An AES has an even number of rounds: after the pairs come one inner round
// and the last.

template <int Rounds>
void EncryptBlock(const uint8_t* input, const uint32_t* rk, uint8_t* output) {
    State s, t;
    Load(input, rk, s);
#pragma GCC unroll 8
    for (int r = 1; r < Rounds - 1; r += 2) {
        EncryptRound(s, rk + 4 * r, t);
        EncryptRound(t, rk + 4 * (r + 1), s);
    }
    EncryptRound(s, rk + 4 * (Rounds - 1), t);
    EncryptLastRound(t, rk + 4 * Rounds, s);
    Store(s, output);
}

// The decryption rounds walk the schedule backwards.
template <int Rounds>
void DecryptBlock(const uint8_t* input, const uint32_t* rk, uint8_t* output) {
    State s, t;
    Load(input, rk + 4 * Rounds, s);
#pragma GCC unroll 8
    for (int r = Rounds - 1; r > 1; r -= 2) {
        DecryptRound(s, rk + 4 * r, t);
        DecryptRound(t, rk + 4 * (r - 1), s);
    }
    DecryptRound(s, rk + 4, t);
    DecryptLastRound(t, rk, s);
    Store(s, output);
}

// ---- Whole blocks: the portable rounds or the AES instructions ----

int RoundsOf(std::span<const uint32_t> schedule) {
    switch (schedule.size()) {
        case 44:
            return 10;
        case 52:
            return 12;
        case 60:
            return 14;
    }
    throw std::invalid_argument("an AES key schedule has 44, 52 or 60 words");
}

using PortableBlock = void (*)(const uint8_t*, const uint32_t*, uint8_t*);

void RunBlocks(PortableBlock block, const uint32_t* schedule, const uint8_t* input, uint8_t* output,
               size_t count) {
    for (size_t i = 0; i < count; ++i) block(input + 16 * i, schedule, output + 16 * i);
}

}  // namespace

void AesExpandKey(const AesKey128& key, AesExpandedKey128& expandedKey) {
    ExpandKey(key, expandedKey);
}
void AesExpandKey(const AesKey192& key, AesExpandedKey192& expandedKey) {
    ExpandKey(key, expandedKey);
}
void AesExpandKey(const AesKey256& key, AesExpandedKey256& expandedKey) {
    ExpandKey(key, expandedKey);
}

void AesMakeDecryptionKey(const AesKey128& key, AesExpandedKey128& decryptionKey) {
    MakeDecryptionKey(key, decryptionKey);
}
void AesMakeDecryptionKey(const AesKey192& key, AesExpandedKey192& decryptionKey) {
    MakeDecryptionKey(key, decryptionKey);
}
void AesMakeDecryptionKey(const AesKey256& key, AesExpandedKey256& decryptionKey) {
    MakeDecryptionKey(key, decryptionKey);
}

bool AesHardwareAvailable() {
    return aes_hardware::AesInstructionsAvailable();
}

AesEngine AesPreferredEngine() {
    return AesHardwareAvailable() ? AesEngine::Hardware : AesEngine::Portable;
}

void AesEncryptBlocks(std::span<const uint32_t> expandedKey, const uint8_t* input, uint8_t* output,
                      size_t count, AesEngine engine) {
    const int rounds = RoundsOf(expandedKey);
    if (engine == AesEngine::Hardware)
        return aes_hardware::EncryptBlocks(expandedKey.data(), rounds, input, output, count);
    RunBlocks(rounds == 10   ? EncryptBlock<10>
              : rounds == 12 ? EncryptBlock<12>
                             : EncryptBlock<14>,
              expandedKey.data(), input, output, count);
}

void AesDecryptBlocks(std::span<const uint32_t> decryptionKey, const uint8_t* input,
                      uint8_t* output, size_t count, AesEngine engine) {
    const int rounds = RoundsOf(decryptionKey);
    if (engine == AesEngine::Hardware)
        return aes_hardware::DecryptBlocks(decryptionKey.data(), rounds, input, output, count);
    RunBlocks(rounds == 10   ? DecryptBlock<10>
              : rounds == 12 ? DecryptBlock<12>
                             : DecryptBlock<14>,
              decryptionKey.data(), input, output, count);
}

void AesEncryptBlock(const AesBlock& input, const AesExpandedKey128& expandedKey,
                     AesBlock& output) {
    AesEncryptBlocks(expandedKey, input.data(), output.data(), 1);
}
void AesEncryptBlock(const AesBlock& input, const AesExpandedKey192& expandedKey,
                     AesBlock& output) {
    AesEncryptBlocks(expandedKey, input.data(), output.data(), 1);
}
void AesEncryptBlock(const AesBlock& input, const AesExpandedKey256& expandedKey,
                     AesBlock& output) {
    AesEncryptBlocks(expandedKey, input.data(), output.data(), 1);
}

void AesDecryptBlock(const AesBlock& input, const AesExpandedKey128& decryptionKey,
                     AesBlock& output) {
    AesDecryptBlocks(decryptionKey, input.data(), output.data(), 1);
}
void AesDecryptBlock(const AesBlock& input, const AesExpandedKey192& decryptionKey,
                     AesBlock& output) {
    AesDecryptBlocks(decryptionKey, input.data(), output.data(), 1);
}
void AesDecryptBlock(const AesBlock& input, const AesExpandedKey256& decryptionKey,
                     AesBlock& output) {
    AesDecryptBlocks(decryptionKey, input.data(), output.data(), 1);
}

namespace {

template <typename Key, typename Schedule>
size_t Prepare(std::span<const uint8_t> bytes, AesKeySchedule::Use use, uint32_t* words) {
    Key key;
    std::copy(bytes.begin(), bytes.end(), key.begin());
    Schedule schedule;
    if (use == AesKeySchedule::Use::Encryption)
        AesExpandKey(key, schedule);
    else
        AesMakeDecryptionKey(key, schedule);
    std::copy(schedule.begin(), schedule.end(), words);
    return schedule.size();
}

}  // namespace

AesKeySchedule::AesKeySchedule(std::span<const uint8_t> key, Use use) {
    switch (key.size()) {
        case 16:
            size_ = Prepare<AesKey128, AesExpandedKey128>(key, use, words_.data());
            return;
        case 24:
            size_ = Prepare<AesKey192, AesExpandedKey192>(key, use, words_.data());
            return;
        case 32:
            size_ = Prepare<AesKey256, AesExpandedKey256>(key, use, words_.data());
            return;
    }
    throw std::invalid_argument("an AES key has 16, 24 or 32 bytes");
}

}  // namespace marvessa
