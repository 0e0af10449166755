// Every encoder and decoder of the encoding tabs on 1 MiB and 64 MiB of mixed
// Chinese and ASCII text (sizes are the UTF-8 bytes of the plain text), fed
// to the transform in 1 MiB pieces as the command line feeds it: UTF-8 bytes
// to the transforms that read them, UTF-16 units to the others. With
// ENCODING_BENCH_TEXT=<path> the 64 MiB text is also written there as UTF-8,
// so that `openssl base64` and coreutils `base64` can be timed on the same bytes.
// The *Bytes benchmarks and BM_CheckUtf8 time the command line's path (UTF-8
// bytes in and out, the input's UTF-8 check) on the portable path (second
// argument 0) and the AVX2 path (1).
#include "common/TextTransform.h"
#include "common/Utf8.h"
#include "encodings/Utf8Validator.h"
#include "common/VectorEngine.h"
#include "encodings/Base64.h"
#include "encodings/PercentUnitEscape.h"
#include "encodings/UnicodeEscape.h"
#include "encodings/Url.h"
#include "encodings/Utf8PercentEscape.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>

namespace marvessa {
namespace {

using TextFunction = std::u16string (*)(std::u16string_view);

constexpr size_t kMiB = size_t{1} << 20;

// Lines of about forty characters: Chinese runs with ASCII words, digits and
// punctuation between them, joined by CR LF as a text box holds them.
std::u16string MixedText(size_t utf8Bytes) {
    static constexpr std::u16string_view kWords[] = {
        u"Qt", u"UTF-8", u"2019", u"Base64", u"hello", u"OK", u"v1.01", u"http://x.cn/a?b=c"};
    static constexpr std::u16string_view kPunctuation = u"，。、：！？ ,.";
    std::mt19937 random(20190908);
    std::u16string text;
    text.reserve(utf8Bytes / 2);
    size_t bytes = 0;
    size_t column = 0;
    while (bytes < utf8Bytes) {
        switch (random() % 4) {
            case 0:
            case 1:
                for (unsigned n = 2 + random() % 6; n > 0; --n, ++column, bytes += 3)
                    text += static_cast<char16_t>(0x4E00 + random() % 0x51A5);
                break;
            case 2: {
                const std::u16string_view word = kWords[random() % std::size(kWords)];
                text += u' ';
                text += word;
                text += u' ';
                column += word.size() + 2;
                bytes += word.size() + 2;
                break;
            }
            default: {
                const char16_t mark = kPunctuation[random() % kPunctuation.size()];
                text += mark;
                ++column;
                bytes += mark < 0x80 ? 1 : 3;
            }
        }
        if (column >= 40) {
            text += u"\r\n";
            bytes += 2;
            column = 0;
        }
    }
    return text;
}

const std::u16string& Plain(size_t utf8Bytes) {
    static std::map<size_t, std::u16string> texts;
    auto [it, added] = texts.try_emplace(utf8Bytes);
    if (added) {
        it->second = MixedText(utf8Bytes);
        if (const char* path = std::getenv("ENCODING_BENCH_TEXT"); path && utf8Bytes == 64 * kMiB)
            std::ofstream(path, std::ios::binary) << EncodeUtf8(it->second);
    }
    return it->second;
}

const std::u16string& Encoded(TextFunction encode, size_t utf8Bytes) {
    static std::map<std::pair<TextFunction, size_t>, std::u16string> texts;
    auto [it, added] = texts.try_emplace({encode, utf8Bytes});
    if (added) it->second = encode(Plain(utf8Bytes));
    return it->second;
}

// The input in pieces of a size the command line reads, the output cleared
// after each piece as the command line writes it out.
constexpr size_t kPiece = kMiB;

template <class Transform>
void Run(benchmark::State& state, const std::u16string& input) {
    const std::string bytes = EncodeUtf8(input);
    std::u16string out;
    for (auto _ : state) {
        Transform transform;
        if (transform.input() == TextInput::Utf8Bytes) {
            for (size_t start = 0; start < bytes.size(); start += kPiece) {
                out.clear();
                transform.feedUtf8(std::string_view(bytes).substr(start, kPiece), out);
            }
        } else {
            for (size_t start = 0; start < input.size(); start += kPiece) {
                out.clear();
                transform.feed(std::u16string_view(input).substr(start, kPiece), out);
            }
        }
        transform.finish(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

template <class Transform>
void BM_Encode(benchmark::State& state) {
    Run<Transform>(state, Plain(static_cast<size_t>(state.range(0))));
}

template <class Transform, TextFunction Encode>
void BM_Decode(benchmark::State& state) {
    Run<Transform>(state, Encoded(Encode, static_cast<size_t>(state.range(0))));
}

#define ENCODING_BENCH(bench)           \
    BENCHMARK(bench)                    \
        ->Arg(kMiB)                     \
        ->Arg(64 * kMiB)                \
        ->Unit(benchmark::kMillisecond) \
        ->MeasureProcessCPUTime()

// The command line's path: UTF-8 bytes in, UTF-8 bytes out through a buffer
// that is reused, on the portable path (0) and the AVX2 path (1).
// The engine the second argument names, or none where the processor lacks it.
std::optional<VectorEngine> EngineOf(benchmark::State& state) {
    if (state.range(1) == 0) return VectorEngine::Portable;
    if (Avx2Available()) return VectorEngine::Avx2;
    state.SkipWithError("this processor has no AVX2");
    return std::nullopt;
}

template <class Transform>
void RunBytes(benchmark::State& state, const std::u16string& input) {
    const std::optional<VectorEngine> engine = EngineOf(state);
    if (!engine) return;
    const std::string bytes = EncodeUtf8(input);
    std::string out;
    for (auto _ : state) {
        Transform transform(*engine);
        const size_t room = transform.mostUtf8BytesFor(kPiece);
        if (out.size() < room) out.resize(room);
        for (size_t start = 0; start < bytes.size(); start += kPiece) {
            transform.feedUtf8Bytes(std::string_view(bytes).substr(start, kPiece), out.data());
            benchmark::DoNotOptimize(out.data());
        }
        transform.finishUtf8Bytes(out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

template <class Transform>
void BM_EncodeBytes(benchmark::State& state) {
    RunBytes<Transform>(state, Plain(static_cast<size_t>(state.range(0))));
}

template <class Transform, TextFunction Encode>
void BM_DecodeBytes(benchmark::State& state) {
    RunBytes<Transform>(state, Encoded(Encode, static_cast<size_t>(state.range(0))));
}

// The check the command line makes of its input before streaming it.
void BM_CheckUtf8(benchmark::State& state) {
    const std::optional<VectorEngine> engine = EngineOf(state);
    if (!engine) return;
    const std::string bytes = EncodeUtf8(Plain(static_cast<size_t>(state.range(0))));
    for (auto _ : state) {
        Utf8Validator validator(*engine);
        for (size_t start = 0; start < bytes.size(); start += kPiece)
            validator.check(std::string_view(bytes).substr(start, kPiece));
        validator.finish();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

#define BYTES_BENCH(bench)                                     \
    BENCHMARK(bench)                                           \
        ->ArgsProduct({{static_cast<int64_t>(64 * kMiB)}, {0, 1}}) \
        ->Unit(benchmark::kMillisecond)                        \
        ->MeasureProcessCPUTime()

BYTES_BENCH(BM_EncodeBytes<Base64Encoder>);
BYTES_BENCH((BM_DecodeBytes<Base64Decoder, Base64EncodeText>));
BYTES_BENCH(BM_EncodeBytes<Utf8PercentEscaper>);
BYTES_BENCH(BM_CheckUtf8);

ENCODING_BENCH(BM_Encode<Base64Encoder>);
ENCODING_BENCH((BM_Decode<Base64Decoder, Base64EncodeText>));
ENCODING_BENCH(BM_Encode<UrlEncoder>);
ENCODING_BENCH((BM_Decode<UrlDecoder, UrlEncodeText>));
ENCODING_BENCH(BM_Encode<PercentUnitEscaper>);
ENCODING_BENCH((BM_Decode<PercentUnitUnescaper, EscapeText>));
ENCODING_BENCH(BM_Encode<UnicodeEscaper>);
ENCODING_BENCH((BM_Decode<UnicodeUnescaper, UnicodeEscapeText>));
ENCODING_BENCH(BM_Encode<Utf8PercentEscaper>);
ENCODING_BENCH((BM_Decode<Utf8PercentUnescaper, EncodeUtf8Escapes>));

}  // namespace
}  // namespace marvessa
