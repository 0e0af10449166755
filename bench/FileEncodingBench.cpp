// Converting a file to UTF-8: about 80 MiB of GBK text (common characters,
// ASCII words, line breaks) in 1 MiB pieces, as to-utf8 reads a file; and
// detecting its encoding from the first bytes, which to-utf8 does first.
#include "encodings/Gbk.h"
#include "common/Utf8.h"
#include "encodings/ToUtf8Converter.h"
#include "files/EncodingDetector.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace marvessa {
namespace {

constexpr size_t kMiB = size_t{1} << 20;

// Common characters with ASCII words and line breaks between them, in GBK.
const std::string& GbkText() {
    static const std::string text = [] {
        const std::u16string common = u"的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处队南给色光门即保治北造百规热领七海口东导器压志世金增争济阶油思术极交受联什认六共权收证改清己美再采转更单风切打白教速花带安场身车例真务具万每目至达走积示议声报斗完类八离华名确才科张信马节话米整空元况今集温传土许步群广石记需段研界拉林律叫且究观越织装影算低持音众书布复容儿须际商非验连断深难近矿千周委素技备半办青省列习响约支般史感劳便团往酸历市克何除消构府称太准精值号率族维划选标写存候毛亲快效斯院查江型眼王按格养易置派层片始却专状育厂京识适属圆包火住调满县局照参红细引听该铁价严";
        std::mt19937 random(18);
        std::u16string out;
        while (out.size() < 40 * kMiB) {
            for (int i = 0; i < 30; ++i) out += common[random() % common.size()];
            out += (random() % 4 == 0) ? u" UTF-8 2019, " : u"，";
            if (random() % 8 == 0) out += u"。\n";
        }
        return ToGbkText(out);
    }();
    return text;
}

void BM_GbkToUtf8(benchmark::State& state) {
    const std::string& gbk = GbkText();
    std::string out;
    for (auto _ : state) {
        ToUtf8Converter converter(TextEncoding::Gbk);
        for (size_t at = 0; at < gbk.size(); at += kMiB) {
            out.clear();
            converter.convert(std::string_view(gbk).substr(at, kMiB), out);
        }
        converter.finish(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * gbk.size()));
}
BENCHMARK(BM_GbkToUtf8)->Unit(benchmark::kMillisecond);

void BM_DetectGbk(benchmark::State& state) {
    const std::string& gbk = GbkText();
    for (auto _ : state) {
        EncodingDetector detector;
        for (size_t at = 0; at < gbk.size() && detector.feed(std::string_view(gbk).substr(at, kMiB));
             at += kMiB) {
        }
        benchmark::DoNotOptimize(detector.finish(false));
    }
}
BENCHMARK(BM_DetectGbk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvessa
