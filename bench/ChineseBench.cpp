// The Chinese text tools on a 16 MiB text, next to OpenCC's converter run on
// the same text (opencc -c s2t.json / t2s.json, file to file).
#include "chinese/AreaPositionCode.h"
#include "chinese/FullPinyin.h"
#include "chinese/PinyinInitials.h"
#include "chinese/SimplifiedTraditional.h"
#include "common/Utf8.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace marvessa {
namespace {

constexpr size_t kTextBytes = 16u << 20;  // UTF-8 size of the simplified text

// Everyday simplified prose with punctuation, digits, Latin and CR LF breaks.
constexpr std::u16string_view kParagraphs[] = {
    u"中华人民共和国成立于1949年，首都北京是全国的政治、文化和国际交往中心。",
    u"今天天气很好，我们一起去公园散步吧！孩子们在草地上放风筝，老人们在树下下棋。",
    u"这个软件可以把简体字转换为繁体字，也可以获取汉字的拼音首字母和全拼。",
    u"经济发展离不开科技进步，教育为国家培养了大量人才；图书馆里书籍丰富，读者络绎不绝。",
    u"请在会议开始前阅读附件中的报告（第3版），并把意见发给张经理：zhang@example.com。",
    u"长江和黄河是中国最长的两条河流，沿岸城市众多，历史悠久，风景优美。",
    u"他说：“学习汉语并不难，只要每天坚持练习听、说、读、写，就会进步。”",
    u"银行、医院、学校和车站都在这条街上，交通十分方便，买东西也很容易。",
};

// The static local is filled on the first call and shared by every later one. Whole paragraphs are
// taken in turn, index 8 wrapping back to 0, so the text ends in CR LF and no character is cut in
// half.
const std::u16string& SimplifiedText() {
    static const std::u16string text = [] {
        std::u16string out;
        size_t bytes = 0;
        for (size_t i = 0; bytes < kTextBytes; ++i) {
            const std::u16string_view paragraph = kParagraphs[i % std::size(kParagraphs)];
            // The limit is in UTF-8 bytes while the text is held in UTF-16: a Chinese character
            // adds one unit but three bytes. The 2 is the CR LF appended below.
            const size_t size = EncodeUtf8(paragraph).size() + 2;
            // The loop condition alone would stop only after the limit was reached or passed. This
            // test drops the paragraph that would cross it, so the text falls short by less than
            // one paragraph.
            if (bytes + size > kTextBytes) break;
            out.append(paragraph).append(u"\r\n");
            bytes += size;
        }
        return out;
    }();
    return text;
}

// Converted from the simplified text on first use and then kept. Callers pass it as an argument,
// so that conversion is finished before their timing loop starts.
const std::u16string& TraditionalText() {
    static const std::u16string text = ToTraditional(SimplifiedText());
    return text;
}

template <std::u16string (*Convert)(std::u16string_view)>
void Run(benchmark::State& state, const std::u16string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(Convert(text));
    // The loop has ended here, so this encoding is not timed. The rate is counted in UTF-8 bytes
    // of the input, although Convert reads UTF-16, which puts it in the same unit as the OpenCC
    // figures.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * EncodeUtf8(text).size()));
}

void BM_ToTraditional(benchmark::State& state) {
    Run<ToTraditional>(state, SimplifiedText());
}
void BM_ToSimplified(benchmark::State& state) {
    Run<ToSimplified>(state, TraditionalText());
}
void BM_InitialsByGb2312Range(benchmark::State& state) {
    Run<InitialsByGb2312Range>(state, SimplifiedText());
}
void BM_InitialsByTable(benchmark::State& state) {
    Run<InitialsByTable>(state, SimplifiedText());
}
void BM_FullPinyin(benchmark::State& state) {
    Run<FullPinyinOfText>(state, SimplifiedText());
}
void BM_AreaPositionCodes(benchmark::State& state) {
    Run<AreaPositionCodesOfText>(state, SimplifiedText());
}

// The same text through the opencc program, start-up and file I/O included.
void RunOpenCC(benchmark::State& state, const std::u16string& text, const char* config) {
    const std::string utf8 = EncodeUtf8(text);
    const std::string in = "/tmp/marvessa-bench-opencc-in.txt";
    const std::string out = "/tmp/marvessa-bench-opencc-out.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before opencc opens it.
    std::ofstream(in, std::ios::binary) << utf8;
    const std::string command =
        std::string("opencc -c ") + config + " -i " + in + " -o " + out + " 2>/dev/null";
    for (auto _ : state) {
        // A missing program and a failed conversion both give a non-zero status. SkipWithError
        // does not leave the loop by itself, hence the break.
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("opencc is not available");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf8.size()));
    // A failed run gets here too, since the break leaves only the loop, so both files are removed
    // either way.
    std::remove(in.c_str());
    std::remove(out.c_str());
}

void BM_OpenCC_s2t(benchmark::State& state) {
    RunOpenCC(state, SimplifiedText(), "s2t.json");
}
void BM_OpenCC_t2s(benchmark::State& state) {
    RunOpenCC(state, TraditionalText(), "t2s.json");
}

// Wall-clock time throughout, as OpenCC runs in a child process.
BENCHMARK(BM_ToTraditional)->Unit(benchmark::kMillisecond)->UseRealTime();
// Registered right after its counterpart, so that the two figures stand together in the report.
BENCHMARK(BM_OpenCC_s2t)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ToSimplified)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCC_t2s)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InitialsByGb2312Range)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InitialsByTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullPinyin)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AreaPositionCodes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace marvessa
