#include "repair/MojibakeRepair.h"

#include "common/Errors.h"
#include "repair/ChainRepairer.h"
#include "chinese/CharacterCost.h"
#include "encodings/StrictConverter.h"
#include "chinese/WordCoverage.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

namespace marvessa {
namespace {

// A garbling is rare next to a clean text: each one a chain assumes costs
// this much, so a text is only changed when the change reads far better.
// Garblings through UTF-16 or Shift_JIS are rarer still for Chinese text, and
// UTF-16 reads nearly any even number of bytes, so they cost more.
constexpr unsigned kHkscsExtraSteps = 12;  // a bit and a half

// The kana of ETEN's and HKSCS's readings of Big5 sit at different codes, so
// GBK text read through either gives kana that both can undo: ETEN's reading,
// that of the file tools, is the likelier and costs a little less.
uint64_t GarblingCharge(Garbling garbling) {
    const auto common = [](TextEncoding charset) {
        return charset != TextEncoding::Utf16Le && charset != TextEncoding::Utf16Be &&
               charset != TextEncoding::ShiftJis;
    };
    const unsigned bits = common(garbling.written) && common(garbling.readAs) ? 12 : 20;
    return bits * kStepsPerBit + (garbling.readAs == TextEncoding::Big5Hkscs ? kHkscsExtraSteps : 0);
}

// What a pair of neighbouring characters inside a word takes off a text's
// cost: enough to tell 签名 from 请名 where the characters alone cannot,
// little next to the charge of a garbling, so a clean text stays as it is.
constexpr uint64_t kWordPairSteps = 4 * kStepsPerBit;

// Units at the end of a text's beginning that may belong to a character cut
// off there: two garblings undone and done again may each hold back a few.
constexpr size_t kMaxUnconfirmed = 16;

// Text twice garbled went through byte charsets both times: UTF-16 and
// Shift_JIS are left to single garblings, and GB18030 reads GBK's bytes.
bool IsByteGarbling(Garbling garbling) {
    const auto isByteCharset = [](TextEncoding charset) {
        return charset == TextEncoding::Utf8 || charset == TextEncoding::Gbk || charset == TextEncoding::WindowsBig5 ||
               charset == TextEncoding::Windows1252 || charset == TextEncoding::Latin1;
    };
    return isByteCharset(garbling.written) && isByteCharset(garbling.readAs);
}

std::optional<std::u16string> Undo(Garbling garbling, std::u16string_view text, TextExtent extent) {
    ChainRepairer repairer(RepairChain{{garbling}});
    std::u16string out;
    if (!repairer.feed(text, out)) return std::nullopt;
    if (extent == TextExtent::Whole ? !repairer.finish(out)
                                    : repairer.unconfirmed() > kMaxUnconfirmed)
        return std::nullopt;
    return out;
}

// Latin-1 and Windows-1252 are undone alike (see StrictEncoder); the name
// says which the text shows: C1 control codes and none of the characters
// Windows puts at 0x80..0x9F are Latin-1's reading.
bool ShowsLatin1(std::u16string_view text) {
    bool c1 = false;
    for (char16_t unit : text) {
        if (IsWindows1252High(unit)) return false;
        c1 = c1 || (unit >= 0x80 && unit <= 0x9F);
    }
    return c1;
}

// The garbling as the candidates name it, or none when it is undone under
// another name.
std::optional<Garbling> Named(Garbling garbling, std::u16string_view text) {
    if (garbling.readAs == TextEncoding::Latin1) return std::nullopt;
    if (garbling.readAs == TextEncoding::Windows1252 && ShowsLatin1(text))
        garbling.readAs = TextEncoding::Latin1;
    return garbling;
}

size_t CodePointCount(std::u16string_view text) {
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char16_t unit) { return unit < 0xDC00 || unit > 0xDFFF; }));
}

class CandidateList {
  public:
    explicit CandidateList(std::u16string_view original) : original_(original) {
        add(RepairChain{}, std::u16string(original));
    }

    void add(RepairChain chain, std::u16string text) {
        if (!seen_.insert(text).second) return;
        uint64_t cost = TextCost(text);
        for (const Garbling garbling : chain.garblings) cost += GarblingCharge(garbling);
        cost -= std::min(cost, PairsInWords(text) * kWordPairSteps);
        candidates_.push_back({std::move(chain), std::move(text), cost, 0});
    }

    RepairResult ranked() && {
        std::stable_sort(
            candidates_.begin(), candidates_.end(),
            [](const RepairCandidate& a, const RepairCandidate& b) { return a.cost < b.cost; });
        // 100 · 2^(-bits per character / 16): 16 bits a character, about a
        // rare ideograph's, scores 50.
        const double characters =
            static_cast<double>(std::max<size_t>(1, CodePointCount(original_)));
        for (RepairCandidate& candidate : candidates_) {
            const double bits = static_cast<double>(candidate.cost) / kStepsPerBit;
            candidate.score = 100 * std::exp2(-bits / characters / 16);
        }
        RepairResult result;
        if (!candidates_.front().chain.garblings.empty())
            result.outcome = RepairOutcome::Repaired;
        else if (original_.find(u'\uFFFD') != std::u16string_view::npos)
            result.outcome = RepairOutcome::Unrecoverable;
        result.candidates = std::move(candidates_);
        return result;
    }

  private:
    std::u16string_view original_;
    std::unordered_set<std::u16string> seen_;
    std::vector<RepairCandidate> candidates_;
};

}  // namespace

RepairResult FindRepairs(std::u16string_view text, TextExtent extent) {
    CandidateList list(text);
    struct Undone {
        Garbling garbling;
        std::u16string text;
    };
    std::vector<Undone> once;
    for (const Garbling single : SingleGarblings()) {
        const std::optional<Garbling> garbling = Named(single, text);
        if (!garbling) continue;
        std::optional<std::u16string> out = Undo(*garbling, text, extent);
        if (!out || *out == text) continue;
        list.add(RepairChain{{*garbling}}, *out);
        if (IsByteGarbling(*garbling)) once.push_back({*garbling, std::move(*out)});
    }
    for (const Undone& first : once) {
        for (const Garbling single : SingleGarblings()) {
            const std::optional<Garbling> garbling = Named(single, first.text);
            if (!garbling || !IsByteGarbling(*garbling)) continue;
            std::optional<std::u16string> out = Undo(*garbling, first.text, extent);
            if (!out || *out == first.text || *out == text) continue;
            // Undone last, so it happened first.
            list.add(RepairChain{{*garbling, first.garbling}}, std::move(*out));
        }
    }
    return std::move(list).ranked();
}

RepairResult FindRecoverableRepairs(std::u16string_view text, TextExtent extent) {
    RepairResult result = FindRepairs(text, extent);
    if (result.outcome == RepairOutcome::Unrecoverable)
        throw OperationError(std::u16string(kUnrecoverableMessage));
    return result;
}

std::u16string RepairMojibake(std::u16string_view text) {
    return std::move(FindRecoverableRepairs(text).candidates.front().text);
}

}  // namespace marvessa
