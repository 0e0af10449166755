// The text digests the md5, md4 and sha1 commands run, UTF-8 in, on ASCII
// and on Chinese text.
#include "common/Utf8.h"
#include "digests/DigestText.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace marvessa {
namespace {

constexpr std::int64_t kOneMiB = 1 << 20;

// Printable ASCII, or common CJK characters, in UTF-8.
std::string RandomText(std::size_t characters, bool chinese) {
    std::mt19937 rng(static_cast<unsigned>(characters));
    std::u16string text(characters, u' ');
    // Chinese units run from 0x4E00 to 0x6DFF, clear of the surrogates, and take three UTF-8 bytes
    // each. ASCII units run from 0x20 to 0x7E, one byte each.
    for (char16_t& unit : text)
        unit = chinese ? static_cast<char16_t>(0x4E00 + rng() % 0x2000)
                       : static_cast<char16_t>(0x20 + rng() % 0x5F);
    return EncodeUtf8(text);
}

// The text's UTF-8 in 1 MiB pieces, as the command line feeds it.
template <auto MakeDigest, bool kChinese>
void BM_Text(benchmark::State& state) {
    // The argument counts characters, not bytes, so the Chinese text is three times as long in
    // UTF-8.
    const std::string utf8 = RandomText(static_cast<std::size_t>(state.range(0)), kChinese);
    constexpr std::size_t kPiece = kOneMiB;
    std::u16string out;
    for (auto _ : state) {
        // A digest is used for one text only: all pieces go to the same object, then finish. A
        // piece may end inside a character: 1,048,576 is 3 * 349,525 + 1, so the first Chinese
        // piece ends one byte into a character, and the object must carry that over.
        const auto digest = MakeDigest();
        // Clearing drops the last result but in practice keeps the capacity, so later iterations
        // need not allocate again.
        out.clear();
        for (std::size_t start = 0; start < utf8.size(); start += kPiece)
            digest->feedUtf8(std::string_view(utf8).substr(start, kPiece), out);
        digest->finish(out);
        benchmark::DoNotOptimize(out);
    }
    // Uses the encoded size, as state.range(0) would count a Chinese character as one byte.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(utf8.size()));
}

auto Md5Text() {
    return MakeMd5TextDigest({});
}
auto Md4Text() {
    return MakeMd4TextDigest({});
}
auto Sha1Text() {
    return MakeSha1TextDigest({});
}

BENCHMARK(BM_Text<Md5Text, false>)
    ->Name("BM_Md5TextAscii")
    ->Arg(16 << 10)
    ->Arg(64 * kOneMiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text<Md4Text, false>)
    ->Name("BM_Md4TextAscii")
    ->Arg(16 << 10)
    ->Arg(64 * kOneMiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text<Sha1Text, false>)
    ->Name("BM_Sha1TextAscii")
    ->Arg(16 << 10)
    ->Arg(64 * kOneMiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text<Sha1Text, true>)
    ->Name("BM_Sha1TextChinese")
    ->Arg(22 * kOneMiB)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvessa
