// MD5, MD4 and SHA-1 over large buffers of raw bytes. The digest tab digests
// one line per keystroke, so what is worth measuring is the algorithms.
#include "digests/Md4Family.h"
#include "digests/Sha1.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace marvessa {
namespace {

constexpr std::int64_t kOneMiB = 1 << 20;

std::string RandomBytes(std::size_t size) {
    std::mt19937 rng(size);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    return bytes;
}

template <class Hash>
void BM_MessageDigest(benchmark::State& state) {
    DigestMemoryStream stream(RandomBytes(static_cast<std::size_t>(state.range(0))));
    Hash hash;
    for (auto _ : state) {
        stream.Seek(0);
        benchmark::DoNotOptimize(hash.HashStream(stream));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Sha1(benchmark::State& state) {
    const std::string bytes = RandomBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Sha1HexOfAnsi(bytes));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_MessageDigest<TIdHashMessageDigest5>)
    ->Name("BM_Md5")
    ->Arg(kOneMiB)
    ->Arg(64 * kOneMiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessageDigest<TIdHashMessageDigest4>)
    ->Name("BM_Md4")
    ->Arg(kOneMiB)
    ->Arg(64 * kOneMiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sha1)->Arg(kOneMiB)->Arg(64 * kOneMiB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvessa
