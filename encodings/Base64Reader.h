#pragma once

#include "common/VectorEngine.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

// What a Base64 reading takes.
enum class Base64Policy {
    // The standard alphabet; every other character ("=" included, so padding
    // does not end the stream) is skipped, and a last group short of four
    // values gives the whole bytes it holds. Nothing fails.
    SkipForeign,
    // Either alphabet (RFC 4648 sections 4 and 5), ASCII whitespace skipped,
    // "=" optional but only at the end and no more than the length needs;
    // any other character stops the reading.
    Strict,
};

// Base64 into bytes, a piece at a time, as bytes or UTF-16 units; a group cut
// by the end of a piece is completed by the next. AVX2 reads runs of the
// standard alphabet 32 characters a step; the portable path eight.
class Base64Reader {
  public:
    // Why a strict reading stopped.
    enum class Problem { None, BadCharacter, AfterPadding, Length };

    Base64Reader(Base64Policy policy, VectorEngine engine = PreferredVectorEngine())
        : policy_(policy), engine_(UsableVectorEngine(engine)) {}

    // Room for the bytes of `units` characters: three a group, the group the
    // last piece cut included, and room past the end for the word or vector
    // the last bytes are stored as.
    static constexpr size_t mostBytesFor(size_t units) { return units / 4 * 3 + 3 + kOvershoot; }

    // Writes the bytes of the characters through `out`, which has room for
    // mostBytesFor(size); answers where they end. Once failed, reads nothing.
    unsigned char* feed(const unsigned char* in, size_t size, unsigned char* out);
    unsigned char* feed(const char16_t* in, size_t size, unsigned char* out);
    // The end of the text: the bytes of a last short group, through `out`,
    // which has room for two.
    unsigned char* finish(unsigned char* out);

    bool failed() const { return problem_ != Problem::None; }
    Problem problem() const { return problem_; }
    // BadCharacter, AfterPadding: the character, and its place counting every
    // character fed from 1.
    char16_t badCharacter() const { return badCharacter_; }
    uint64_t badPosition() const { return badPosition_; }

  private:
    static constexpr size_t kOvershoot = 8;

    template <Base64Policy policy, class Unit>
    unsigned char* read(const Unit* in, const Unit* end, unsigned char* out);
    void fail(Problem problem, char16_t character, uint64_t position);

    Base64Policy policy_;
    VectorEngine engine_;
    // Values of a group the end of a piece cut, most significant first.
    uint32_t bits_ = 0;
    int values_ = 0;
    int padding_ = 0;
    uint64_t seen_ = 0;
    Problem problem_ = Problem::None;
    char16_t badCharacter_ = 0;
    uint64_t badPosition_ = 0;
};

// The whole-text strict reading, nullopt when the text is not Base64.
std::optional<std::string> DecodeBase64Strictly(std::string_view text);

}  // namespace marvessa
