// MD5, MD4 and SHA-1 over large buffers: the contexts on raw bytes (SHA-1 on
// each implementation the processor runs), and the text digests the md5 and
// sha1 commands run, UTF-8 in, on ASCII and on Chinese text.
#include "common/Utf8.h"
#include "digests/DigestText.h"
#include "digests/Md4.h"
#include "digests/Md5.h"
#include "digests/Sha1.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace marvessa {
namespace {

constexpr std::int64_t kOneMiB = 1 << 20;

std::string RandomBytes(std::size_t size) {
    // Seeding with the size gives every digest the same bytes at a given size, so their figures
    // compare.
    std::mt19937 rng(static_cast<unsigned>(size));
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    return bytes;
}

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

template <auto Digest>
void BM_Bytes(benchmark::State& state) {
    const std::string bytes = RandomBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Digest(bytes));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

template <Sha1Implementation kImplementation>
void BM_Sha1(benchmark::State& state) {
    // Tested before the input is built, so an implementation this processor lacks is skipped
    // without being called.
    if (!Sha1ImplementationAvailable(kImplementation)) {
        state.SkipWithError("this processor has no SHA extensions");
        return;
    }
    const std::string bytes = RandomBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Sha1(bytes, kImplementation));
    state.SetBytesProcessed(state.iterations() * state.range(0));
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

// Binds the default options, giving a function without parameters that can serve as the MakeDigest
// template argument.
auto Md5Text() {
    return MakeMd5TextDigest({});
}
auto Sha1Text() {
    return MakeSha1TextDigest({});
}

BENCHMARK(BM_Bytes<Md5>)
    ->Name("BM_Md5")
    ->Arg(16 << 10)
    ->Arg(64 * kOneMiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bytes<Md4>)
    ->Name("BM_Md4")
    ->Arg(16 << 10)
    ->Arg(64 * kOneMiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sha1<Sha1Implementation::Portable>)
    ->Name("BM_Sha1Portable")
    ->Arg(16 << 10)
    ->Arg(64 * kOneMiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sha1<Sha1Implementation::ShaExtensions>)
    ->Name("BM_Sha1ShaExtensions")
    ->Arg(16 << 10)
    ->Arg(64 * kOneMiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text<Md5Text, false>)
    ->Name("BM_Md5TextAscii")
    ->Arg(16 << 10)
    ->Arg(64 * kOneMiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text<Sha1Text, false>)
    ->Name("BM_Sha1TextAscii")
    ->Arg(16 << 10)
    ->Arg(64 * kOneMiB)
    ->Unit(benchmark::kMillisecond);
// 22 Mi characters at three bytes each are 66 MiB, close to the 64 MiB of the ASCII runs.
BENCHMARK(BM_Text<Sha1Text, true>)
    ->Name("BM_Sha1TextChinese")
    ->Arg(22 * kOneMiB)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvessa
