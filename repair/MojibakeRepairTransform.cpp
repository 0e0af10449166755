#include "repair/MojibakeRepairTransform.h"

#include "common/Errors.h"
#include "common/Surrogates.h"
#include "common/Utf8.h"
#include "encodings/Utf8Sequences.h"
#include "repair/ChainRepairer.h"
#include "repair/CleanLine.h"
#include "repair/MojibakeRepair.h"

#include <charconv>
#include <string>

namespace marvessa {
namespace {

std::u16string Ascii(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

std::u16string NotFromChainMessage(const RepairChain& chain) {
    return u"这段文本不是“" + RepairChainWords(chain) + u"”造成的乱码：有字符无法无损还原.";
}

// A fixed chain, undone as the text comes.
class ChainTransform final : public TextTransform {
  public:
    explicit ChainTransform(const RepairChain& chain) : chain_(chain), repairer_(chain) {}

    void feed(std::u16string_view units, std::u16string& out) override {
        if (!repairer_.feed(units, out)) throw OperationError(NotFromChainMessage(chain_));
    }
    void finish(std::u16string& out) override {
        if (!repairer_.finish(out)) throw OperationError(NotFromChainMessage(chain_));
    }

  private:
    RepairChain chain_;
    ChainRepairer repairer_;
};

std::u16string TooLongToListMessage() {
    return u"文本超过 64 KiB，无法列出候选.";
}

// Every candidate of a text held whole. The text may be as long as the part
// that decides a repair (PartThatDecides): the window lists the candidates of
// that part of a longer text, whose last character may be cut off.
class CandidateListTransform final : public TextTransform {
  public:
    void feed(std::u16string_view units, std::u16string&) override {
        bytes_ += Utf8Size(units);
        // The part that decides overshoots kInferenceBytes by less than one
        // character; finish says exactly whether the text is longer.
        if (bytes_ > kInferenceBytes + 4) throw OperationError(TooLongToListMessage());
        text_ += units;
    }

    void finish(std::u16string& out) override {
        const DecidingPart part = PartThatDecides(text_);
        if (part.text.size() < text_.size()) throw OperationError(TooLongToListMessage());
        const RepairResult result = FindRecoverableRepairs(part.text, part.extent);
        for (const RepairCandidate& candidate : result.candidates) {
            if (&candidate != &result.candidates.front()) out += u'\n';
            out += RepairScoreText(candidate.score);
            out += u'\t';
            out += Ascii(RepairChainId(candidate.chain));
            out += u'\t';
            AppendEscaped(candidate.text, out);
        }
    }

  private:
    static void AppendEscaped(std::u16string_view text, std::u16string& out) {
        for (char16_t unit : text) {
            switch (unit) {
                case u'\\':
                    out += u"\\\\";
                    break;
                case u'\t':
                    out += u"\\t";
                    break;
                case u'\r':
                    out += u"\\r";
                    break;
                case u'\n':
                    out += u"\\n";
                    break;
                default:
                    out += unit;
            }
        }
    }

    std::u16string text_;
    size_t bytes_ = 0;
};

// The best reading of the whole text, or of each line: buffered until the
// end or kInferenceBytes, then undone as it comes with the chain chosen.
class BestRepairTransform final : public TextTransform {
  public:
    explicit BestRepairTransform(bool eachLine) : eachLine_(eachLine) {}

    void feed(std::u16string_view units, std::u16string& out) override {
        if (!eachLine_) return take(units, out);
        while (!units.empty()) {
            if (afterCr_ && units.front() != u'\n') afterCr_ = false;
            const size_t end = units.find_first_of(u"\r\n");
            if (end == std::u16string_view::npos) return take(units, out);
            take(units.substr(0, end), out);
            endPart(out);
            out += units[end];
            countBreak(units[end]);
            units.remove_prefix(end + 1);
        }
    }

    void finish(std::u16string& out) override { endPart(out); }

  private:
    // More of the part (the text, or the line) being repaired.
    void take(std::u16string_view units, std::u16string& out) {
        if (repairer_) {
            if (!repairer_->feed(units, out)) fail(laterMessage());
            return;
        }
        held_ += units;
        heldBytes_ += Utf8Size(units);
        if (heldBytes_ >= kInferenceBytes) decideOnBeginning(out);
    }

    // The first kInferenceBytes decide; a surrogate pair is not cut.
    void decideOnBeginning(std::u16string& out) {
        const DecidingPart part = PartThatDecides(held_);
        if (part.text.size() == held_.size() && IsHighSurrogate(held_.back()))
            return;  // its low half is still to come
        try {
            chain_ = FindRecoverableRepairs(part.text, part.extent).candidates.front().chain;
        } catch (const OperationError& error) {
            fail(error.message());
        }
        repairer_.emplace(chain_);
        if (!repairer_->feed(held_, out)) fail(laterMessage());
        held_.clear();
        heldBytes_ = 0;
    }

    void endPart(std::u16string& out) {
        if (repairer_) {
            if (!repairer_->finish(out)) fail(laterMessage());
            repairer_.reset();
        } else if (eachLine_ && ReadsAsCleanLine(held_)) {
            // Most lines of a text are not garbled: they go straight through.
            out += held_;
        } else {
            try {
                out += RepairMojibake(held_);
            } catch (const OperationError& error) {
                fail(error.message());
            }
        }
        held_.clear();
        heldBytes_ = 0;
    }

    // Lines are counted as a text editor counts them: CR LF is one break.
    void countBreak(char16_t unit) {
        if (unit == u'\n' && afterCr_) {
            afterCr_ = false;
            return;
        }
        ++line_;
        afterCr_ = unit == u'\r';
    }

    std::u16string laterMessage() const {
        return u"开头是“" + RepairChainWords(chain_) +
               u"”造成的乱码，后面却有字符无法照此无损还原.";
    }

    [[noreturn]] void fail(const std::u16string& message) const {
        if (!eachLine_) throw OperationError(message);
        throw OperationError(u"第 " + Ascii(std::to_string(line_)) + u" 行：" + message);
    }

    bool eachLine_;
    std::u16string held_;
    size_t heldBytes_ = 0;
    RepairChain chain_;
    std::optional<ChainRepairer> repairer_;
    size_t line_ = 1;
    bool afterCr_ = false;
};

}  // namespace

DecidingPart PartThatDecides(std::u16string_view text) {
    size_t bytes = 0, units = 0;
    for (; units < text.size() && bytes < kInferenceBytes; ++units)
        bytes += Utf8Size(text.substr(units, 1));
    if (bytes < kInferenceBytes) return {text, TextExtent::Whole};
    if (units < text.size() && IsHighSurrogate(text[units - 1])) ++units;
    return {text.substr(0, units), TextExtent::Beginning};
}

std::u16string RepairScoreText(double score) {
    // to_chars, unlike printf, ignores the locale's decimal comma.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, score, std::chars_format::fixed, 1).ptr;
    return Ascii(std::string_view(text, static_cast<size_t>(end - text)));
}

std::unique_ptr<TextTransform> MakeMojibakeRepairTransform(const MojibakeRepairMode& mode) {
    switch (mode.mode) {
        case RepairMode::UndoChain:
            return std::make_unique<ChainTransform>(mode.chain);
        case RepairMode::ListCandidates:
            return std::make_unique<CandidateListTransform>();
        case RepairMode::EachLine:
            return std::make_unique<BestRepairTransform>(true);
        case RepairMode::BestReading:
            break;
    }
    return std::make_unique<BestRepairTransform>(false);
}

}  // namespace marvessa
