// Letter case and reversal on 16 MiB texts: ASCII for the case transforms,
// mostly Chinese UTF-8 for the reversal the command line runs.
#include "common/Utf8.h"
#include "text/AsciiCase.h"
#include "text/Reversal.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace marvessa {
namespace {

constexpr size_t kTextUnits = 16u << 20;

const std::u16string& AsciiText() {
    static const std::u16string text = [] {
        std::mt19937 rng(3);
        std::u16string out(kTextUnits, u' ');
        for (char16_t& unit : out) unit = static_cast<char16_t>(u' ' + rng() % 95);
        return out;
    }();
    return text;
}

const std::string& ChineseUtf8() {
    static const std::string text = [] {
        const std::u16string_view pool = u"中华人民共和国，今天天气很好。abc 123\r\n😀";
        std::mt19937 rng(5);
        std::u16string out;
        while (out.size() < kTextUnits / 3) {
            const char16_t unit = pool[rng() % pool.size()];
            if (unit >= 0xD800 && unit <= 0xDFFF) continue;
            out += unit;
        }
        out += u"😀";
        return EncodeUtf8(out);
    }();
    return text;
}

// Bytes processed are units: one UTF-8 byte each for ASCII text.
void BM_AsciiUpperCase(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(AsciiUpperCase(AsciiText()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * AsciiText().size()));
}

void BM_AsciiLowerCase(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(AsciiLowerCase(AsciiText()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * AsciiText().size()));
}

// Bytes processed are UTF-8 input bytes.
void BM_ReverseUtf8ToUtf8(benchmark::State& state) {
    const std::string& utf8 = ChineseUtf8();
    for (auto _ : state) {
        size_t bytes = 0;
        ReverseUtf8ToUtf8(utf8, [&](std::string_view piece) { bytes += piece.size(); });
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf8.size()));
}

BENCHMARK(BM_AsciiUpperCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiLowerCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReverseUtf8ToUtf8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvessa
