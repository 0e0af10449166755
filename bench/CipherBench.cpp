/*
 * Times DES and AES text encryption to hex, and the way back, on about 1 MiB of plain text. Input
 * is built before the timed loop, and the decrypting benchmarks get theirs from the matching
 * encrypt function under the same key, so its cost stays out of the result.
 */
#include "ciphers/AesText.h"
#include "ciphers/DesText.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace marvessa {
namespace {

constexpr size_t kMiB = 1 << 20;

std::string RandomBytes(size_t size) {
    // The fixed seed gives every run the same bytes, which keeps timings comparable.
    std::mt19937 random(58026);
    std::string bytes(size, '\0');
    // The remainder 0 to 89 lands on '!' (33) through 'z' (122), so no NUL, space or line break
    // occurs.
    for (char& byte : bytes) byte = static_cast<char>('!' + random() % 90);
    return bytes;
}

// A memo's worth of text: ASCII and Chinese in CR LF lines, 1 MiB as ANSI.
std::u16string MemoText() {
    // 45 UTF-16 units, or 57 bytes with two per Chinese character, hence the loop's limit below
    // kMiB units.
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
    const std::string hex = DesEncryptToHex(RandomBytes(kMiB), "58026");
    for (auto _ : state) benchmark::DoNotOptimize(DesDecryptFromHex(hex, "58026"));
    // Counts plain bytes rather than the longer hex, so the rate compares directly with
    // encryption.
    state.SetBytesProcessed(state.iterations() * kMiB);
}
BENCHMARK(BM_DesDecryptFromHex)->Unit(benchmark::kMillisecond);

void BM_AesEncryptTextToHex(benchmark::State& state) {
    const std::u16string text = MemoText();
    for (auto _ : state)
        benchmark::DoNotOptimize(AesEncryptTextToHex(text, u"906718"));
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
