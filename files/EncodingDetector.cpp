#include "files/EncodingDetector.h"

#include "chinese/CharacterCost.h"
#include "common/Utf8.h"
#include "encodings/BinaryBytes.h"
#include "encodings/StrictTextDecoder.h"
#include "encodings/Utf8Sequences.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#if MARVESSA_HAS_AVX2_PATH
#include <immintrin.h>
#endif

namespace marvessa {
namespace {

constexpr uint64_t Bits(double bits) {
    return static_cast<uint64_t>(bits * kStepsPerBit + 0.5);
}

// The readings tried for bytes with no mark, and what each costs up front:
// how much rarer than GBK and UTF-8 its files are among a Chinese user's.
struct Hypothesis {
    TextEncoding encoding;
    uint64_t prior;
};
constexpr Hypothesis kHypotheses[] = {
    {TextEncoding::Utf8, Bits(0)},      {TextEncoding::Gbk, Bits(1)},
    {TextEncoding::Gb18030, Bits(2)},   {TextEncoding::Big5, Bits(3)},
    {TextEncoding::Big5Hkscs, Bits(4)}, {TextEncoding::ShiftJis, Bits(10)},
    {TextEncoding::EucKr, Bits(10)},    {TextEncoding::Windows1252, Bits(8)},
    {TextEncoding::Utf16Le, Bits(16)},  {TextEncoding::Utf16Be, Bits(18)},
};

bool IsKana(char16_t c) {
    return c >= 0x3040 && c <= 0x30FF;
}
bool IsHangul(char16_t c) {
    return c >= 0xAC00 && c <= 0xD7AF;
}

bool IsIdeograph(char16_t c) {
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

// What TextCost charges beyond the expected text of the encoding's own
// language: kana in Japanese, Hangul in Korean text. Korean text today has
// next to no Hanja; GBK read as EUC-KR has as many as Hangul (GBK's leads
// above C9 are EUC-KR's Hanja rows), so it gets no discount.
uint64_t LanguageDiscount(TextEncoding encoding, std::u16string_view text) {
    const auto count = [&](bool (*kind)(char16_t)) {
        return static_cast<uint64_t>(std::count_if(text.begin(), text.end(), kind));
    };
    if (encoding == TextEncoding::ShiftJis) return Bits(5) * count(IsKana);
    if (encoding == TextEncoding::EucKr) {
        const uint64_t hangul = count(IsHangul);
        if (count(IsIdeograph) * 20 <= hangul) return Bits(9) * hangul;
    }
    return 0;
}

bool HasBinaryUnit(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return IsBinaryControl(c); });
}

struct Reading {
    TextEncoding encoding;
    uint64_t cost;
    std::u16string text;
    size_t unreadable = 0;  // bytes skipped
};

// A byte a reading cannot read costs more than any character: a file with a
// few bad bytes is still named for what the rest is, so that converting it
// can name the first bad one. Readings with more than a few are dropped.
constexpr uint64_t kUnreadableByte = Bits(40);
constexpr size_t kMaxUnreadable = 8;

std::optional<Reading> Read(const Hypothesis& hypothesis, std::string_view sample, bool wholeInput,
                            bool hasBinaryByte) {
    const bool utf16 = IsUtf16(hypothesis.encoding);
    if (hasBinaryByte && !utf16) return std::nullopt;
    if (utf16 && wholeInput && sample.size() % 2 != 0) return std::nullopt;
    Reading reading{hypothesis.encoding, 0, {}};
    size_t& unreadable = reading.unreadable;
    for (;;) {
        StrictTextDecoder decoder(hypothesis.encoding);
        if (decoder.decode(sample, reading.text, wholeInput)) break;
        // UTF-16 out of step stays out of step: no second chance.
        if (utf16 || ++unreadable > std::max<size_t>(kMaxUnreadable, sample.size() / 1000))
            return std::nullopt;
        sample.remove_prefix(static_cast<size_t>(decoder.failureOffset()) + 1);
    }
    if (utf16 && HasBinaryUnit(reading.text)) return std::nullopt;
    const uint64_t cost = TextCost(reading.text);
    reading.cost = cost - std::min(cost, LanguageDiscount(hypothesis.encoding, reading.text)) +
                   hypothesis.prior + unreadable * kUnreadableByte;
    return reading;
}

Detection Certain(TextEncoding encoding) {
    return Detection{.encoding = encoding, .confidence = 1.0};
}

// The length of the well-formed UTF-8 sequence of more than one byte at
// `at`, or 0. Every byte of a conversion passes here: the common refusals
// come first.
inline size_t MultibyteUtf8At(std::string_view bytes, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    const unsigned lead = p[0];
    if (lead < 0xC2 || lead > 0xF4) return 0;
    const size_t length = Utf8SequenceLength(static_cast<unsigned char>(lead));
    if (bytes.size() - at < length || (p[1] & 0xC0) != 0x80) return 0;
    // The second byte's range: no overlong forms, surrogates or code points
    // beyond U+10FFFF.
    if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] > 0x9F) ||
        (lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] > 0x8F))
        return 0;
    for (size_t i = 2; i < length; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    return length;
}

// The model's cost of the bytes read as the encoding, or none when they are
// not text in it.
std::optional<uint64_t> StrictCost(TextEncoding encoding, std::string_view bytes, bool last) {
    std::u16string text;
    StrictTextDecoder decoder(encoding);
    if (!decoder.decode(bytes, text, last)) return std::nullopt;
    return TextCost(text);
}

// What reading a part as another encoding costs: the model must find the
// mixed reading this much more likely before it believes it.
constexpr uint64_t kChangeOfEncoding = Bits(24);
// A run of UTF-8 needs this many characters of more than one byte; fewer
// turn up by chance in code page text all the time (one run of two in 200
// bytes of GBK, of four in 15,000). The detector's sample is weighed down to
// two, at most kMaxRunsWeighed of them; the rest of a conversion from four.
constexpr size_t kMinSampleRun = 2;
constexpr size_t kMinStreamRun = 4;
constexpr size_t kMaxRunsWeighed = 64;
// How far from a run its readings are compared, at most.
constexpr size_t kMaxContext = 4096;

struct Utf8Run {
    size_t begin, end;  // from the first byte of its first character of more
                        // than one byte to the end of its last
};

// A byte below '0' ends a character in every encoding weighed here: no code
// page has it inside a character (GB18030's four-byte ones have digits).
bool EndsCharacter(char byte) {
    return static_cast<unsigned char>(byte) < 0x30;
}

// Whether the run is better read as UTF-8 than as the encoding, between the
// nearest bytes on either side that end characters in both. The run's start
// may cut a character of the encoding; a character of UTF-8 fewer is tried
// too. `last`: the bytes end the input.
bool ReadsAsUtf8(TextEncoding encoding, std::string_view bytes, Utf8Run run, bool last) {
    size_t begin = run.begin;
    while (begin > 0 && !EndsCharacter(bytes[begin - 1]) && run.begin - begin < kMaxContext)
        --begin;
    size_t end = run.end;
    while (end < bytes.size() && !EndsCharacter(bytes[end]) && end - run.end < kMaxContext) ++end;
    if ((begin > 0 && !EndsCharacter(bytes[begin - 1])) ||
        (end < bytes.size() && !EndsCharacter(bytes[end])))
        return false;
    last = last || end < bytes.size();
    const std::optional<uint64_t> pure =
        StrictCost(encoding, bytes.substr(begin, end - begin), last);
    for (int shift = 0; shift < 2 && run.begin < run.end; ++shift) {
        const std::optional<uint64_t> before =
            StrictCost(encoding, bytes.substr(begin, run.begin - begin), true);
        const std::optional<uint64_t> after =
            StrictCost(encoding, bytes.substr(run.end, end - run.end), last);
        if (before && after) {
            const std::optional<uint64_t> middle =
                StrictCost(TextEncoding::Utf8, bytes.substr(run.begin, run.end - run.begin), true);
            return middle && (!pure || *before + *middle + *after + kChangeOfEncoding < *pure);
        }
        if (!before) run.begin += MultibyteUtf8At(bytes, run.begin);
    }
    return false;
}

// The first run of UTF-8 in bytes the encoding reads that the model reads
// as UTF-8, if there is one. The bytes start at a character's start. A run
// ends at a byte that ends a character in every encoding, so that pieces cut
// there find the same runs.
#if MARVESSA_HAS_AVX2_PATH
// Bit i: a lead byte of three or four (0xE0..0xF4) at p[i] followed by two
// continuation bytes, which every run FindUtf8Part takes begins with. The 34
// bytes from `p` must be readable.
MARVESSA_AVX2_TARGET uint32_t RunStartsAvx2(const unsigned char* p) {
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    const __m256i third = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2));
    // Signed comparisons on bytes shifted by 0x80: 0xE0..0xF4 become 0x60..0x74.
    const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i shifted = _mm256_xor_si256(here, flip);
    const __m256i lead = _mm256_andnot_si256(_mm256_cmpgt_epi8(shifted, _mm256_set1_epi8(0x74)),
                                             _mm256_cmpgt_epi8(shifted, _mm256_set1_epi8(0x5F)));
    // A continuation byte is 0x80..0xBF: its top two bits are 10.
    const __m256i topBits = _mm256_set1_epi8(static_cast<char>(0xC0));
    const __m256i continued = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_and_si256(second, topBits), flip),
                                               _mm256_cmpeq_epi8(_mm256_and_si256(third, topBits), flip));
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(lead, continued)));
}
#endif

// The next place from `at` where a run may start: every place on the
// portable path, only those with a lead of three or four bytes and two
// continuation bytes on AVX2.
size_t NextCandidate(std::string_view bytes, size_t at, VectorEngine engine) {
#if MARVESSA_HAS_AVX2_PATH
    if (engine == VectorEngine::Avx2) {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        while (at + 34 <= bytes.size()) {
            const uint32_t starts = RunStartsAvx2(data + at);
            if (starts != 0) return at + static_cast<size_t>(__builtin_ctz(starts));
            at += 32;
        }
    }
#else
    (void)engine;
#endif
    return at;
}

std::optional<Utf8Run> FindUtf8Part(TextEncoding encoding, std::string_view bytes, bool last,
                                    size_t minRun, size_t maxWeighed, size_t from = 0,
                                    VectorEngine engine = VectorEngine::Portable) {
    size_t weighed = 0;
    for (size_t at = from; at < bytes.size() && weighed < maxWeighed;) {
        at = NextCandidate(bytes, at, engine);
        if (at >= bytes.size()) break;
        // Only characters of three and four bytes start a run and count: the
        // Chinese, Japanese and Korean text a change of reading brings.
        // Two-byte sequences (Greek, Cyrillic, accented letters) are common
        // in a code page's own text: 溪潍暇溪 in GBK is ϪΫϾϪ in UTF-8.
        const size_t first = MultibyteUtf8At(bytes, at);
        if (first < 3) {
            ++at;
            continue;
        }
        Utf8Run run{at, at + first};
        size_t characters = 1;
        for (size_t next = run.end; next < bytes.size() && !EndsCharacter(bytes[next]);) {
            if (static_cast<unsigned char>(bytes[next]) < 0x80) {
                ++next;
                continue;
            }
            const size_t length = MultibyteUtf8At(bytes, next);
            if (length == 0) break;
            next += length;
            run.end = next;
            if (length >= 3) ++characters;
        }
        at = run.end;
        if (characters < minRun) continue;
        ++weighed;
        if (ReadsAsUtf8(encoding, bytes, run, last)) return run;
    }
    return std::nullopt;
}

bool HasNonAscii(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Marks the detection mixed when a part of a code page's text is UTF-8.
void CheckParts(Detection& detection, std::string_view sample, bool wholeInput) {
    if (!IsCodePage(detection.encoding)) return;
    const std::optional<Utf8Run> run =
        FindUtf8Part(detection.encoding, sample, wholeInput, kMinSampleRun, kMaxRunsWeighed);
    if (!run) return;
    if (HasNonAscii(sample.substr(0, run->begin))) {
        detection.changeOffset = run->begin;
        detection.changedFrom = detection.encoding;
        detection.changedTo = TextEncoding::Utf8;
        return;
    }
    // UTF-8 first: the code page's text starts after the last character of
    // the UTF-8 the sample starts with.
    size_t utf8End = 0;
    for (size_t at = 0; at < sample.size();) {
        if (static_cast<unsigned char>(sample[at]) < 0x80) {
            ++at;
            continue;
        }
        const size_t length = MultibyteUtf8At(sample, at);
        if (length == 0) break;
        at += length;
        utf8End = at;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(sample.data());
    const auto* rest = std::find_if(data + utf8End, data + sample.size(),
                                    [](unsigned char c) { return c >= 0x80; });
    if (rest == data + sample.size()) return;
    detection.changeOffset = static_cast<uint64_t>(rest - data);
    detection.changedFrom = TextEncoding::Utf8;
    detection.changedTo = detection.encoding;
}

}  // namespace

bool EncodingDetector::feed(std::string_view bytes) {
    if (!wantsMore()) {
        truncated_ = truncated_ || !bytes.empty();
        return false;
    }
    // Up to where the sample has enough, and not a byte further: the model
    // reads every byte kept once for every encoding.
    size_t take = std::min(bytes.size(), kMaxSample - sample_.size());
    for (size_t i = 0; i < take; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80 && ++nonAscii_ == kEnoughNonAscii) {
            take = i + 1;
            break;
        }
    }
    if (take < bytes.size()) truncated_ = true;
    sample_.append(bytes.substr(0, take));
    return wantsMore();
}

bool EncodingDetector::wantsMore() const {
    return sample_.size() < kMaxSample && nonAscii_ < kEnoughNonAscii;
}

Detection EncodingDetector::finish(bool wholeInput) {
    wholeInput = wholeInput && !truncated_;
    const std::string_view sample = sample_;
    if (sample.starts_with(ByteOrderMark(TextEncoding::Utf8Bom))) return Certain(TextEncoding::Utf8Bom);
    if (sample.starts_with(ByteOrderMark(TextEncoding::Utf16LeBom)))
        return Certain(TextEncoding::Utf16LeBom);
    if (sample.starts_with(ByteOrderMark(TextEncoding::Utf16BeBom)))
        return Certain(TextEncoding::Utf16BeBom);

    const size_t binaryByte = FindBinaryByte(sample);
    const bool hasBinaryByte = binaryByte != std::string_view::npos;
    if (!hasBinaryByte && nonAscii_ == 0) return Certain(TextEncoding::Ascii);

    std::vector<Reading> readings;
    for (const Hypothesis& hypothesis : kHypotheses)
        if (auto reading = Read(hypothesis, sample, wholeInput, hasBinaryByte))
            readings.push_back(std::move(*reading));
    if (readings.empty()) {
        Detection binary{.encoding = TextEncoding::Ascii, .confidence = 0.0, .binary = true};
        if (hasBinaryByte) {
            binary.offset = binaryByte;
        } else {
            // Not text in any encoding: the first byte that is not ASCII
            // is where the trouble starts.
            const auto* data = reinterpret_cast<const unsigned char*>(sample.data());
            binary.offset = static_cast<uint64_t>(
                std::find_if(data, data + sample.size(), [](unsigned char c) { return c >= 0x80; }) -
                data);
        }
        return binary;
    }
    std::stable_sort(readings.begin(), readings.end(),
                     [](const Reading& a, const Reading& b) { return a.cost < b.cost; });
    // The probability of the best reading among the different texts the
    // bytes can be; encodings that read them alike (GBK and GB18030 mostly)
    // are one reading.
    const Reading& best = readings.front();
    // GBK's user-defined areas are private use by GB18030's definition, which
    // every GB18030 decoder follows and not every GBK one: name that.
    TextEncoding named = best.encoding;
    if (best.encoding == TextEncoding::Gbk &&
        std::any_of(best.text.begin(), best.text.end(),
                    [](char16_t c) { return c >= 0xE000 && c <= 0xF8FF; }) &&
        std::any_of(readings.begin(), readings.end(), [&](const Reading& r) {
            return r.encoding == TextEncoding::Gb18030 && r.text == best.text;
        }))
        named = TextEncoding::Gb18030;
    double others = 0;
    for (size_t i = 1; i < readings.size(); ++i) {
        if (readings[i].text == best.text) continue;
        const double bits = static_cast<double>(readings[i].cost - best.cost) / kStepsPerBit;
        others += std::exp2(-bits);
    }
    // Each byte it cannot read halves the trust in the reading.
    Detection detection{
        .encoding = named,
        .confidence = std::exp2(-static_cast<double>(best.unreadable)) / (1.0 + others)};
    CheckParts(detection, sample, wholeInput);
    return detection;
}

PartReadingCheck::PartReadingCheck(TextEncoding encoding, VectorEngine engine)
    : encoding_(encoding), engine_(UsableVectorEngine(engine)) {}

std::optional<Detection> PartReadingCheck::feed(std::string_view bytes) {
    if (!IsCodePage(encoding_) || found_) return found_;
    if (resync_) {
        // Bytes after a stretch too long to weigh: weighing starts again
        // after the next byte that ends a character.
        const auto end = std::find_if(bytes.begin(), bytes.end(), EndsCharacter);
        const size_t skipped = static_cast<size_t>(end - bytes.begin()) + (end != bytes.end());
        pendingOffset_ += std::min(skipped, bytes.size());
        seenNonAscii_ =
            seenNonAscii_ || HasNonAscii(bytes.substr(0, std::min(skipped, bytes.size())));
        if (end == bytes.end()) return std::nullopt;
        resync_ = false;
        bytes.remove_prefix(skipped);
    }
    // What is pending has no byte that ends a character: only the new bytes
    // can have one.
    size_t cut = bytes.size();
    while (cut > 0 && !EndsCharacter(bytes[cut - 1])) --cut;
    cut = cut == 0 ? 0 : pending_.size() + cut;
    pending_.append(bytes);
    if (cut == 0) {
        if (pending_.size() > kMaxPending) {
            pendingOffset_ += pending_.size();
            seenNonAscii_ = seenNonAscii_ || HasNonAscii(pending_);
            pending_.clear();
            resync_ = true;
        }
        return std::nullopt;
    }
    weigh(std::string_view(pending_).substr(0, cut));
    pending_.erase(0, cut);
    return found_;
}

std::optional<Detection> PartReadingCheck::finish() {
    if (IsCodePage(encoding_) && !found_ && !resync_) weigh(pending_);
    pending_.clear();
    return found_;
}

void PartReadingCheck::weigh(std::string_view piece) {
    // Only a run after text is a change here: UTF-8 that comes first is the
    // detector's to find in its sample.
    for (size_t from = 0; !found_;) {
        const std::optional<Utf8Run> run =
            FindUtf8Part(encoding_, piece, true, kMinStreamRun, SIZE_MAX, from, engine_);
        if (!run) break;
        if (seenNonAscii_ || HasNonAscii(piece.substr(0, run->begin))) {
            Detection change{.encoding = encoding_, .confidence = 1.0};
            change.changeOffset = pendingOffset_ + run->begin;
            change.changedFrom = encoding_;
            change.changedTo = TextEncoding::Utf8;
            found_ = change;
        }
        from = run->end;
    }
    seenNonAscii_ = seenNonAscii_ || HasNonAscii(piece);
    pendingOffset_ += piece.size();
}

Detection DetectEncoding(std::string_view bytes) {
    EncodingDetector detector;
    detector.feed(bytes);
    return detector.finish(true);
}

std::string ConfidenceText(double confidence) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", std::floor(confidence * 100) / 100);
    return text;
}

std::string BinaryDataMessage(uint64_t offset) {
    return "byte " + std::to_string(offset) + " is not text in any encoding: the data looks binary";
}

std::string MixedEncodingsMessage(const Detection& detection) {
    return "the bytes from " + std::to_string(detection.changeOffset.value_or(0)) + " on read as " +
           std::string(TextEncodingName(detection.changedTo)) + ", those before as " +
           std::string(TextEncodingName(detection.changedFrom)) + ": the file mixes encodings";
}

}  // namespace marvessa
