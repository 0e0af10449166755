/*
 * Times the DES and AES code at two levels: the block functions on prepared key schedules, and the
 * text functions that go from plain text to hex and back. Each benchmark builds its input, and for
 * decryption its ciphertext, before the timing loop, so only the cipher call is measured. Inputs
 * come from a fixed seed or a repeated line and are the same on each run. The AES block code is
 * timed both one block a call and in runs through a chosen engine, with the same key bytes. Rates
 * count plain bytes, not hex digits.
 */
#include "ciphers/Aes.h"
#include "ciphers/AesText.h"
#include "ciphers/Des.h"
#include "ciphers/DesText.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace marvessa {
namespace {

constexpr size_t kMiB = 1 << 20;

std::string RandomBytes(size_t size) {
    std::mt19937 random(58026);
    std::string bytes(size, '\0');
    // The remainder is 0 to 89, so the bytes run from 33 to 122, '!' to 'z': printable ASCII
    // without spaces or zeros.
    for (char& byte : bytes) byte = static_cast<char>('!' + random() % 90);
    return bytes;
}

// A memo's worth of text: ASCII and Chinese in CR LF lines, 1 MiB as ANSI.
std::u16string MemoText() {
    // One line is 45 UTF-16 units, or 57 bytes where a Chinese character takes two. The loop stops
    // at 17,477 lines, the first count to reach 786,432 units, which is about 0.95 MiB in that
    // form.
    const std::u16string line = u"The quick brown fox 敏捷的棕色狐狸跳过了懒狗 0123456789\r\n";
    std::u16string text;
    while (text.size() < kMiB * 3 / 4) text += line;
    return text;
}

void BM_DesEncryptToHex(benchmark::State& state) {
    const std::string plain = RandomBytes(kMiB);
    for (auto _ : state) benchmark::DoNotOptimize(DesEncryptToHex(plain, "58026"));
    state.SetBytesProcessed(state.iterations() * kMiB);
}
BENCHMARK(BM_DesEncryptToHex)->Unit(benchmark::kMillisecond);

void BM_DesDecryptFromHex(benchmark::State& state) {
    // The key text has to match the one in the timed call, or the loop would decrypt under another
    // key.
    const std::string hex = DesEncryptToHex(RandomBytes(kMiB), "58026");
    for (auto _ : state) benchmark::DoNotOptimize(DesDecryptFromHex(hex, "58026"));
    state.SetBytesProcessed(state.iterations() * kMiB);
}
BENCHMARK(BM_DesDecryptFromHex)->Unit(benchmark::kMillisecond);

// The DES core alone: 1 MiB of blocks under one prepared key.
void BM_DesTransformBlocks(benchmark::State& state) {
    std::string data = RandomBytes(kMiB);
    auto* bytes = reinterpret_cast<uint8_t*>(data.data());
    const DesKeySchedule schedule(DesKeyFromText("58026"), DesKeySchedule::Use::Encryption);
    for (auto _ : state) {
        // The count is in blocks of 8 bytes, 131,072 of them. Input and output are the same
        // buffer, so each iteration encrypts the result of the one before.
        DesTransformBlocks(schedule, bytes, bytes, kMiB / 8);
        // Makes the compiler assume the buffer is read, so that the writes into it are not
        // optimised away.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kMiB);
}
BENCHMARK(BM_DesTransformBlocks)->Unit(benchmark::kMillisecond);

// 16 KiB per iteration, the largest buffer `openssl speed` reports, block by
// block in ECB so the figures compare.
template <bool kEncrypt>
void AesBlocks128(benchmark::State& state) {
    const std::string data = RandomBytes(16 * 1024);
    AesKey128 key{};
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i * 7);
    AesExpandedKey128 schedule;
    // The schedule has to suit the direction of the block call in the loop. Both tests use the
    // same template constant, so they cannot disagree.
    if (kEncrypt)
        AesExpandKey(key, schedule);
    else
        AesMakeDecryptionKey(key, schedule);
    // There are 1,024 blocks. The copy below fills them exactly only because an AesBlock is 16
    // bytes.
    std::vector<AesBlock> in(data.size() / 16), out(in.size());
    std::memcpy(in.data(), data.data(), data.size());
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); ++i) {
            if (kEncrypt)
                AesEncryptBlock(in[i], schedule, out[i]);
            else
                AesDecryptBlock(in[i], schedule, out[i]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
void BM_AesEncryptBlock128(benchmark::State& state) {
    AesBlocks128<true>(state);
}
void BM_AesDecryptBlock128(benchmark::State& state) {
    AesBlocks128<false>(state);
}
BENCHMARK(BM_AesEncryptBlock128);
BENCHMARK(BM_AesDecryptBlock128);

// Runs of 16 KiB through each engine: 0 portable, 1 the AES instructions.
template <bool kEncrypt>
void AesEngineBlocks128(benchmark::State& state) {
    const auto engine = state.range(0) ? AesEngine::Hardware : AesEngine::Portable;
    // Tested before any set-up, so a processor without the instructions reports a skip and the
    // hardware engine is never called there.
    if (engine == AesEngine::Hardware && !AesHardwareAvailable()) {
        state.SkipWithError("no AES instructions on this processor");
        return;
    }
    std::string data = RandomBytes(16 * 1024);
    // The values i * 7 for i from 0 to 15, as in AesBlocks128, so both sets of figures use one
    // key.
    const uint8_t key[16] = {0, 7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 77, 84, 91, 98, 105};
    const AesKeySchedule schedule(key, kEncrypt ? AesKeySchedule::Use::Encryption
                                                : AesKeySchedule::Use::Decryption);
    auto* bytes = reinterpret_cast<uint8_t*>(data.data());
    for (auto _ : state) {
        if (kEncrypt)
            AesEncryptBlocks(schedule.words(), bytes, bytes, data.size() / 16, engine);
        else
            AesDecryptBlocks(schedule.words(), bytes, bytes, data.size() / 16, engine);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
void BM_AesEncryptBlocks128(benchmark::State& state) {
    AesEngineBlocks128<true>(state);
}
void BM_AesDecryptBlocks128(benchmark::State& state) {
    AesEngineBlocks128<false>(state);
}
// Each Arg registers a separate run whose value comes back as state.range(0), shown in the report
// as hardware:0 or hardware:1.
BENCHMARK(BM_AesEncryptBlocks128)->ArgName("hardware")->Arg(0)->Arg(1);
BENCHMARK(BM_AesDecryptBlocks128)->ArgName("hardware")->Arg(0)->Arg(1);

void BM_AesEncryptTextToHex(benchmark::State& state) {
    const std::u16string text = MemoText();
    for (auto _ : state)
        benchmark::DoNotOptimize(AesEncryptTextToHex(text, u"906718"));
    // Counts a nominal 1 MiB for each iteration, not the measured size of the memo text.
    state.SetBytesProcessed(state.iterations() * kMiB);
}
BENCHMARK(BM_AesEncryptTextToHex)->Unit(benchmark::kMillisecond);

void BM_AesDecryptHexToText(benchmark::State& state) {
    const std::u16string hex = AesEncryptTextToHex(MemoText(), u"906718");
    for (auto _ : state)
        benchmark::DoNotOptimize(AesDecryptHexToText(hex, u"906718"));
    state.SetBytesProcessed(state.iterations() * kMiB);
}
BENCHMARK(BM_AesDecryptHexToText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvessa
