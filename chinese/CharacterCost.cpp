#include "chinese/CharacterCost.h"

#include "common/Surrogates.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>

namespace marvessa {
namespace {

struct IdeographCost {
    char32_t character;
    unsigned char cost;
};

#include "chinese/data/CharacterFrequency.inc"

constexpr unsigned Bits(double bits) {
    return static_cast<unsigned>(bits * kStepsPerBit + 0.5);
}

// Ideographs no source counts: as rare as the rarest listed ones, or rarer.
constexpr unsigned kUnlistedUnified = Bits(22);
constexpr unsigned kUnlistedOther = Bits(23);

bool IsIdeograph(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

unsigned IdeographCostOf(char32_t c) {
    if (c >= 0x4E00 && c <= 0x9FFF) {
        const unsigned cost = kUnifiedIdeographCosts[c - 0x4E00];
        return cost != 0 ? cost : kUnlistedUnified;
    }
    const auto* end = std::end(kOtherIdeographCosts);
    const auto* entry = std::lower_bound(
        std::begin(kOtherIdeographCosts), end, c,
        [](const IdeographCost& e, char32_t value) { return e.character < value; });
    return entry != end && entry->character == c ? entry->cost : kUnlistedOther;
}

// Punctuation Chinese text uses all the time.
bool IsChinesePunctuation(char32_t c) {
    constexpr std::u32string_view kCommon =
        U"，。、；：？！“”‘’（）《》〈〉「」『』【】〔〕…—·　～";
    return kCommon.find(c) != std::u32string_view::npos;
}

unsigned OtherCost(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return Bits(5);
    if (c >= '0' && c <= '9') return Bits(6);
    if (c == ' ') return Bits(4);
    if (c == '\t' || c == '\n' || c == '\r') return Bits(6);
    if (c > 0x20 && c < 0x7F) return Bits(7);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return Bits(25);  // C0, DEL, C1
    if (IsChinesePunctuation(c)) return Bits(7);
    if (c == 0xA0) return Bits(15);
    if ((c >= 0xA1 && c <= 0xBF) || c == 0xD7 || c == 0xF7) return Bits(13);
    if (c >= 0xC0 && c <= 0xDE) return Bits(12);  // capital letters with accents
    if (c >= 0xDF && c <= 0xFF) return Bits(10);
    if (c >= 0x100 && c <= 0x24F) return Bits(13);    // Latin Extended
    if (c >= 0x370 && c <= 0x4FF) return Bits(14);    // Greek, Cyrillic
    if (c >= 0x2000 && c <= 0x206F) return Bits(14);  // general punctuation
    if (c >= 0x20A0 && c <= 0x20CF) return Bits(14);  // currency signs
    if (c >= 0x2100 && c <= 0x22FF) return Bits(16);  // letterlike, arrows, mathematics
    if (c >= 0x2460 && c <= 0x24FF) return Bits(14);  // circled numbers
    if (c >= 0x2500 && c <= 0x257F) return Bits(12);  // box drawing, as in tables
    if (c >= 0x25A0 && c <= 0x26FF) return Bits(14);  // shapes, symbols
    if (c >= 0x3000 && c <= 0x303F) return Bits(12);
    if ((c >= 0xFF01 && c <= 0xFF5E) || (c >= 0xFFE0 && c <= 0xFFEE))
        return Bits(12);                                // full-width forms
    if (c >= 0xFF61 && c <= 0xFF9F) return Bits(16);    // half-width katakana
    if (c >= 0x3040 && c <= 0x30FF) return Bits(13);    // kana
    if (c >= 0x3100 && c <= 0x312F) return Bits(16);    // bopomofo
    if (c >= 0xAC00 && c <= 0xD7AF) return Bits(20);    // Hangul
    if (c >= 0x1F000 && c <= 0x1FAFF) return Bits(16);  // emoji
    if (c == 0xFFFD) return Bits(30);
    // Everything else is rarer in Chinese text than a rare ideograph: other
    // scripts, combining marks, private use, lone surrogates. A UTF-16 text
    // read with its bytes swapped or shifted is made of these.
    return Bits(25);
}

unsigned CostOf(char32_t c) {
    return IsIdeograph(c) ? IdeographCostOf(c) : OtherCost(c);
}

// The cost of every BMP character, worked out once: texts are scored many
// times over, once for each way to repair them.
const std::array<unsigned char, 0x10000>& BmpCosts() {
    static const std::unique_ptr<std::array<unsigned char, 0x10000>> costs = [] {
        auto table = std::make_unique<std::array<unsigned char, 0x10000>>();
        for (char32_t c = 0; c < 0x10000; ++c) (*table)[c] = static_cast<unsigned char>(CostOf(c));
        return table;
    }();
    return *costs;
}

// Greek and Cyrillic letters come in words; garbling makes them one at a
// time, between ideographs (GBK's rows of Greek and Cyrillic letters share
// their bytes with UTF-8's and Big5's).
enum class Script { Other, Greek, Cyrillic };
Script ScriptOf(char32_t c) {
    if (c >= 0x370 && c <= 0x3FF) return Script::Greek;
    if (c >= 0x400 && c <= 0x4FF) return Script::Cyrillic;
    return Script::Other;
}
constexpr unsigned kWordLetter = Bits(7);
// Rules, tables, ellipses and laughter repeat a character: ASCII, box
// drawing, Chinese punctuation and ideographs. Other characters come in runs
// when two bytes are read as one UTF-16 unit (two spaces are a dagger).
constexpr unsigned kRepeated = Bits(3);
bool Repeats(char16_t c) {
    return c < 0x80 || (c >= 0x2500 && c <= 0x257F) || IsChinesePunctuation(c) || IsIdeograph(c);
}

}  // namespace

uint64_t TextCost(std::u16string_view text) {
    const auto& costs = BmpCosts();
    uint64_t cost = 0;
    Script previous = Script::Other;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            cost += CostOf(CombineSurrogates(text[i], text[i + 1]));
            previous = Script::Other;
            ++i;
            continue;
        }
        const Script script = ScriptOf(text[i]);
        unsigned unit = costs[text[i]];
        if (i > 0 && text[i] == text[i - 1] && Repeats(text[i]))
            unit = std::min(unit, kRepeated);
        else if (script != Script::Other && script == previous)
            unit = std::min(unit, kWordLetter);
        cost += unit;
        previous = script;
    }
    return cost;
}

}  // namespace marvessa
