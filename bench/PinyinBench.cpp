// Pinyin in context: building the reading model from its built-in data, and
// converting everyday prose with tone marks.
#include "chinese/PinyinConverter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace marvessa {
namespace {

constexpr std::u16string_view kProse =
    u"中华人民共和国成立于1949年，首都北京是全国的政治、文化和国际交往中心。"
    u"今天天气很好，我们一起去公园散步吧！孩子们在草地上放风筝，老人们在树下下棋。"
    u"他在银行工作，行长说我们试着重复一遍。孩子长大了，睡着了就别叫醒他。\r\n";

// Parsing the data and indexing its words, as the first conversion does.
void BM_ReadingDictionaryLoad(benchmark::State& state) {
    for (auto _ : state) {
        ReadingDictionary dictionary(BuiltInReadingData());
        benchmark::DoNotOptimize(dictionary.readingsOf(U'中').size());
    }
}
BENCHMARK(BM_ReadingDictionaryLoad)->Unit(benchmark::kMillisecond);

void BM_PinyinToneMarks(benchmark::State& state) {
    std::u16string text;
    while (text.size() < (1u << 20)) text += kProse;
    const ReadingDictionary& dictionary = BuiltInReadingDictionary();
    for (auto _ : state) {
        PinyinTransform transform(dictionary, {});
        std::u16string out;
        out.reserve(text.size() * 4);
        transform.feed(text, out);
        transform.finish(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * 3));
}
BENCHMARK(BM_PinyinToneMarks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvessa
