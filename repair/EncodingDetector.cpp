#include "repair/EncodingDetector.h"

#include "encodings/BinaryBytes.h"
#include "encodings/StrictTextDecoder.h"
#include "repair/CharacterCost.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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
    {TextEncoding::Utf8, Bits(0)},         {TextEncoding::Gbk, Bits(1)},
    {TextEncoding::Gb18030, Bits(2)},      {TextEncoding::Big5, Bits(3)},
    {TextEncoding::Big5Hkscs, Bits(4)},
    {TextEncoding::ShiftJis, Bits(10)},    {TextEncoding::EucKr, Bits(10)},
    {TextEncoding::Windows1252, Bits(8)},  {TextEncoding::Utf16Le, Bits(16)},
    {TextEncoding::Utf16Be, Bits(18)},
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
    return Detection{encoding, 1.0, false, 0};
}

// The length of the well-formed UTF-8 sequence of more than one byte at
// `at`, or 0.
size_t MultibyteUtf8At(std::string_view bytes, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else return 0;
    if (bytes.size() - at < length) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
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
// turn up by chance in code page text.
constexpr size_t kMinUtf8Run = 2;
// Runs weighed at most: the sample's text is the code page's everywhere else.
constexpr size_t kMaxRunsWeighed = 64;

struct Utf8Run {
    size_t begin, end;  // from the first byte of its first character of more
                        // than one byte to the end of its last
};

// Whether the run is better read as UTF-8 than as the encoding, within its
// lines ('\n' ends a character in every encoding read here). The run's ends
// may cut a character of the encoding; a character of UTF-8 fewer at either
// end is tried too.
bool ReadsAsUtf8(TextEncoding encoding, std::string_view sample, Utf8Run run, bool wholeInput) {
    const size_t lineBegin = run.begin == 0 ? 0 : sample.rfind('\n', run.begin - 1) + 1;
    size_t lineEnd = sample.find('\n', run.end);
    lineEnd = lineEnd == std::string_view::npos ? sample.size() : lineEnd;
    const bool last = wholeInput || lineEnd < sample.size();
    const std::optional<uint64_t> pure =
        StrictCost(encoding, sample.substr(lineBegin, lineEnd - lineBegin), last);
    for (int shift = 0; shift < 2 && run.begin < run.end; ++shift) {
        const std::optional<uint64_t> before =
            StrictCost(encoding, sample.substr(lineBegin, run.begin - lineBegin), true);
        const std::optional<uint64_t> after = StrictCost(encoding, sample.substr(run.end, lineEnd - run.end), last);
        if (before && after) {
            const std::optional<uint64_t> middle =
                StrictCost(TextEncoding::Utf8, sample.substr(run.begin, run.end - run.begin), true);
            return middle && (!pure || *before + *middle + *after + kChangeOfEncoding < *pure);
        }
        if (!before) run.begin += MultibyteUtf8At(sample, run.begin);
    }
    return false;
}

// The first run of UTF-8 in bytes the encoding reads that the model reads
// as UTF-8, if there is one.
std::optional<Utf8Run> FindUtf8Part(TextEncoding encoding, std::string_view sample, bool wholeInput) {
    size_t weighed = 0;
    for (size_t at = 0; at < sample.size() && weighed < kMaxRunsWeighed;) {
        const size_t first = MultibyteUtf8At(sample, at);
        if (first == 0) {
            ++at;
            continue;
        }
        Utf8Run run{at, at + first};
        size_t characters = 1;
        for (size_t next = run.end; next < sample.size();) {
            if (static_cast<unsigned char>(sample[next]) < 0x80) {
                ++next;
                continue;
            }
            const size_t length = MultibyteUtf8At(sample, next);
            if (length == 0) break;
            next += length;
            run.end = next;
            ++characters;
        }
        at = run.end;
        if (characters < kMinUtf8Run) continue;
        ++weighed;
        if (ReadsAsUtf8(encoding, sample, run, wholeInput)) return run;
    }
    return std::nullopt;
}

bool HasNonAscii(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Marks the detection mixed when a part of a code page's text is UTF-8.
void CheckParts(Detection& detection, std::string_view sample, bool wholeInput) {
    if (!IsCodePage(detection.encoding)) return;
    const std::optional<Utf8Run> run = FindUtf8Part(detection.encoding, sample, wholeInput);
    if (!run) return;
    if (HasNonAscii(sample.substr(0, run->begin))) {
        detection.changeOffset = run->begin;
        detection.changedFrom = detection.encoding;
        detection.changedTo = TextEncoding::Utf8;
        return;
    }
    // UTF-8 first: the code page's text starts after it.
    const auto* data = reinterpret_cast<const unsigned char*>(sample.data());
    const auto* rest = std::find_if(data + run->end, data + sample.size(), [](unsigned char c) { return c >= 0x80; });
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
        Detection binary{TextEncoding::Ascii, 0.0, true, 0};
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
    Detection detection{named, std::exp2(-static_cast<double>(best.unreadable)) / (1.0 + others),
                        false, 0};
    CheckParts(detection, sample, wholeInput);
    return detection;
}

Detection DetectEncoding(std::string_view bytes) {
    EncodingDetector detector;
    detector.feed(bytes);
    return detector.finish(true);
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
