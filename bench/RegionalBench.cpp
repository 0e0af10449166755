// Conversion by phrase and region (OpenCC's algorithm over the hashed
// dictionaries, one thread and all of them), the width forms and the amounts,
// on everyday simplified prose.
#include "chinese/CapitalAmount.h"
#include "chinese/CharacterWidth.h"
#include "chinese/PhraseConfiguration.h"
#include "chinese/PhraseConversion.h"
#include "common/Utf8.h"

#include <benchmark/benchmark.h>

#include <string>

namespace marvessa {
namespace {

constexpr std::string_view kParagraph =
    "中华人民共和国成立于1949年，首都北京是全国的政治、文化和国际交往中心。"
    "这个软件可以把简体字转换为繁体字，鼠标和内存也各有各的叫法；头发、发展、干净、树干。"
    "请在会议开始前阅读附件中的报告（第３版），并把意见发给张经理：ｚｈａｎｇ＠ｅｘａｍｐｌｅ．ｃｏｍ。\n";

std::string Text(size_t bytes) {
    // The length is tested before appending, so the result holds whole paragraphs and never
    // exceeds the requested size. A request smaller than one paragraph gives an empty string.
    std::string text;
    while (text.size() + kParagraph.size() <= bytes) text += kParagraph;
    return text;
}

void Phrases(benchmark::State& state, const char* configuration, unsigned threads) {
    const std::string text = Text(1 << 20);
    // Fetched before the loop, so loading the configuration is not part of the figure.
    const PhraseConfiguration& loaded = PhraseConfiguration::Get(configuration);
    for (auto _ : state) {
        // Only the thread count is set; other options keep their defaults. Each iteration needs
        // its own transform because finishBytes ends the stream.
        PhraseConversionTransform transform(loaded, nullptr, {.threads = threads});
        std::string out;
        transform.feedBytes(text, out);
        transform.finishBytes(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_PhraseS2twpOneThread(benchmark::State& state) { Phrases(state, "s2twp", 1); }
void BM_PhraseS2twp(benchmark::State& state) { Phrases(state, "s2twp", 0); }
void BM_PhraseT2sOneThread(benchmark::State& state) { Phrases(state, "t2s", 1); }

void BM_ToHalfwidth(benchmark::State& state) {
    const std::u16string text = DecodeUtf8(Text(16 << 20), Utf8Policy::Strict);
    for (auto _ : state) benchmark::DoNotOptimize(ConvertWidth(text, WidthTarget::Halfwidth));
    // Two bytes for each UTF-16 unit, so this rate is in UTF-16 bytes, unlike the UTF-8 rate of
    // the phrase benchmarks.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * 2));
}

void BM_AmountInWords(benchmark::State& state) {
    uint64_t fen = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FenInWords(fen));
        // Steps through differing amounts, 0, 7, 224, 6951 and so on, so that no single length of
        // result dominates. The remainder keeps fen from 0 to kLargestAmountInFen inclusive.
        fen = (fen * 31 + 7) % (kLargestAmountInFen + 1);
    }
}

}  // namespace

BENCHMARK(BM_PhraseS2twpOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhraseS2twp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhraseT2sOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ToHalfwidth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AmountInWords);

}  // namespace marvessa
