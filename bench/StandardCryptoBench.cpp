// The standard ciphers and digests over large buffers, fed in the command
// line's 256 KiB blocks: what our path around libcrypto costs, and GB/T
// 32907's million-iteration SM4 example as one small block a call.
#include "ciphers/CipherStream.h"
#include "digests/StandardDigest.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace marvessa {
namespace {

constexpr size_t kBlock = 256 << 10;
// 16 MiB, which is 64 blocks of kBlock.
constexpr std::int64_t kSize = 16 << 20;

std::string RandomBytes(size_t size) {
    // The size is the seed, so equal sizes give equal bytes and every algorithm reads the same
    // input.
    std::mt19937 rng(static_cast<unsigned>(size));
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    return bytes;
}

void BM_Digest(benchmark::State& state, const char* name) {
    const std::string input = RandomBytes(kSize);
    // The result is dereferenced at once, so the name must be one that FindDigest knows.
    const DigestAlgorithm& algorithm = *FindDigest(name);
    for (auto _ : state) {
        // Made anew for each iteration, since finish ends a digest. Its set-up is therefore timed,
        // but spread over 16 MiB.
        StandardDigest digest(algorithm);
        for (size_t at = 0; at < input.size(); at += kBlock) digest.feed(std::string_view(input).substr(at, kBlock));
        benchmark::DoNotOptimize(digest.finish());
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_Hmac(benchmark::State& state, const char* name) {
    const std::string input = RandomBytes(kSize);
    const DigestAlgorithm& algorithm = *FindDigest(name);
    for (auto _ : state) {
        StandardHmac hmac(algorithm, "0123456789abcdef");
        for (size_t at = 0; at < input.size(); at += kBlock) hmac.feed(std::string_view(input).substr(at, kBlock));
        benchmark::DoNotOptimize(hmac.finish());
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

CipherParameters ParametersFor(const char* name, Padding padding) {
    CipherParameters parameters;
    // The cipher has to be set first, because the key and IV lengths below are read from it.
    parameters.cipher = FindCipher(name);
    parameters.padding = padding;
    parameters.key = RandomBytes(parameters.cipher->keyBytes);
    parameters.iv = RandomBytes(parameters.cipher->ivBytes());
    return parameters;
}

// The input through a stream of either direction a block at a time, as the
// command line feeds it.
template <class Stream>
void RunStream(benchmark::State& state, const CipherParameters& parameters, const std::string& input) {
    std::string out;
    // The spare 64 bytes leave room for a call that returns a little more than it was fed, such as
    // bytes held back from the piece before.
    out.reserve(kBlock + 64);
    for (auto _ : state) {
        Stream stream(parameters);
        for (size_t at = 0; at < input.size(); at += kBlock) {
            // The stream appends to out, so without this the buffer would grow to the whole 16 MiB
            // instead of staying near one block.
            out.clear();
            stream.feed(std::string_view(input).substr(at, kBlock), out);
        }
        out.clear();
        stream.finish(out);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the plain size in both directions. With PKCS #7 the CBC ciphertext is 16 bytes
    // longer, since an input of whole blocks still gains a full block of padding.
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_Encrypt(benchmark::State& state, const char* name, Padding padding) {
    RunStream<EncryptStream>(state, ParametersFor(name, padding), RandomBytes(kSize));
}

void BM_Decrypt(benchmark::State& state, const char* name, Padding padding) {
    const CipherParameters parameters = ParametersFor(name, padding);
    // The same parameters serve both directions, so key, IV and padding match. The encryption is
    // done while the arguments are evaluated, before the timing starts.
    RunStream<DecryptStream>(state, parameters, EncryptBytes(parameters, RandomBytes(kSize)));
}

// GB/T 32907-2016 A.2: one block encrypted a million times over.
void BM_Sm4MillionIterations(benchmark::State& state) {
    // None of the 16 bytes is zero, so the string built from the literal keeps its full length. It
    // is both the key and the first plaintext.
    const std::string key = "\x01\x23\x45\x67\x89\xab\xcd\xef\xfe\xdc\xba\x98\x76\x54\x32\x10";
    for (auto _ : state) {
        // One cipher serves all million calls, so the key is set up once for each iteration of the
        // benchmark. ECB carries nothing from block to block, so the calls need no reset between
        // them.
        StandardCipher cipher(*FindCipher("sm4-ecb"), CipherDirection::Encrypt, key, {});
        std::string block = key, next;
        for (int i = 0; i < 1000000; ++i) {
            next.clear();
            cipher.update(block, next);
            // Makes the output the next input. The old block is left in next, which is cleared
            // before update appends to it.
            block.swap(next);
        }
        // Checks the chained result, which one wrong block anywhere would change, and also keeps
        // the loop from being optimised away.
        if (block != "\x59\x52\x98\xc7\xc6\xfd\x27\x1f\x04\x02\xf8\x04\xc3\x3d\x3f\x66")
            state.SkipWithError("not GB/T 32907's result");
    }
}

BENCHMARK_CAPTURE(BM_Digest, sha256, "sha256");
BENCHMARK_CAPTURE(BM_Digest, sha512, "sha512");
BENCHMARK_CAPTURE(BM_Digest, sha3_256, "sha3-256");
BENCHMARK_CAPTURE(BM_Digest, blake2b_512, "blake2b-512");
BENCHMARK_CAPTURE(BM_Digest, sm3, "sm3");
BENCHMARK_CAPTURE(BM_Digest, crc32, "crc32");
BENCHMARK_CAPTURE(BM_Hmac, sha256, "sha256");
BENCHMARK_CAPTURE(BM_Encrypt, aes_256_cbc, "aes-256-cbc", Padding::Pkcs7);
// GCM encrypts to the same length as its input, so it needs no padding, whereas CBC works on whole
// blocks.
BENCHMARK_CAPTURE(BM_Encrypt, aes_256_gcm, "aes-256-gcm", Padding::None);
BENCHMARK_CAPTURE(BM_Encrypt, sm4_cbc, "sm4-cbc", Padding::Pkcs7);
BENCHMARK_CAPTURE(BM_Decrypt, aes_256_cbc, "aes-256-cbc", Padding::Pkcs7);
BENCHMARK_CAPTURE(BM_Decrypt, aes_256_gcm, "aes-256-gcm", Padding::None);
BENCHMARK(BM_Sm4MillionIterations)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvessa
