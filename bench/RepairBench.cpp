// fix-mojibake --lines on 4 MiB of Chinese text with one line in fifty
// garbled: clean lines go straight through, garbled ones get the full search.
#include "repair/MojibakeRepairTransform.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace marvessa {
namespace {

const std::u16string& MostlyCleanLines() {
    static const std::u16string text = [] {
        const std::u16string clean[] = {
            u"今天天气很好，我们去公园散步吧。",
            u"这是一个测试文件，包含中文和English混合的内容。",
            u"市场经济的发展需要法律制度的保障。",
            u"Hello world, plain ASCII line here 12345.",
            u"他说：“明天见！”然后就走了。",
        };
        // "今天天气很好" written in UTF-8 and read as GBK.
        const std::u16string garbled = u"浠婂ぉ澶╂皵寰堝ソ";
        std::mt19937 rng(7);
        std::u16string out;
        for (size_t line = 0; out.size() < (2u << 20); ++line)
            out += (line % 50 == 49 ? garbled : clean[rng() % std::size(clean)]) + u"\n";
        return out;
    }();
    return text;
}

void BM_RepairEachLine(benchmark::State& state) {
    const std::u16string& text = MostlyCleanLines();
    std::u16string out;
    for (auto _ : state) {
        out.clear();
        const auto transform = MakeMojibakeRepairTransform({.mode = RepairMode::EachLine});
        transform->feed(text, out);
        transform->finish(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * 2));
}
BENCHMARK(BM_RepairEachLine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvessa
