/*
 * Turns Chinese text into pinyin one run of readable characters at a time, and cuts a stream into
 * sentences for that. convert splits its text into runs and other characters; readRun fills run_,
 * readings_ and ranked_ for one run, and writeReadings and offer index these in step, so they hold
 * only until the next run. last_ outlives a call, so a separator can fall between two pieces.
 * PinyinTransform gathers input in held_, hands whole sentences to its converter, or to several on
 * threads once much has come in, and keeps the unfinished rest for the next feed or for finish.
 */
#include "chinese/PinyinConverter.h"

#include "common/Surrogates.h"

#include <algorithm>
#include <exception>
#include <thread>

namespace marvessa {
namespace {

char32_t CodePointAt(std::u16string_view text, size_t pos, size_t& length) {
    size_t next = pos;
    const char32_t c = NextCodePoint(text, next);
    length = next - pos;
    return c;
}

// Letters and digits take a separator next to a reading; punctuation and
// spaces do not.
bool IsWordCharacter(char32_t c) {
    // ASCII only: other letters, such as é, count as punctuation does and get no separator.
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// A 一 beside one of these is taken for a digit or an ordinal and keeps its tone, but changeTones
// makes an exception for 百, 千 and 万 after it, as 一千 is spoken yìqiān.
constexpr std::u32string_view kNumerals = U"〇零一二三四五六七八九十百千万亿两第";

}  // namespace

// options_ is declared before segmenter_, so it already holds the options when its user pointer is
// read. It also keeps that dictionary alive for the segmenter, which gets only the bare pointer.
PinyinConverter::PinyinConverter(const ReadingDictionary& dictionary, PinyinOptions options)
    : dictionary_(dictionary), options_(std::move(options)),
      segmenter_(dictionary, options_.user.get()),
      // Sized once: views of written readings stay valid while others are written.
      written_(dictionary.syllableCount()), writtenReady_(dictionary.syllableCount()) {}

// A syllable is spelled once per converter and then kept, so the view stays good as long as the
// converter. The id must be below syllableCount().
std::u16string_view PinyinConverter::written(SyllableId id) {
    if (!writtenReady_[id]) {
        AppendSyllable(dictionary_.syllable(id), options_.style, written_[id]);
        writtenReady_[id] = true;
    }
    return written_[id];
}

size_t PinyinConverter::readRun(std::u16string_view text, size_t begin) {
    run_.clear();
    size_t end = begin;
    for (size_t length; end < text.size(); end += length) {
        const char32_t c = CodePointAt(text, end, length);
        // The first character is taken untested, as the caller has looked it up. So a run is never
        // empty and the caller's loop always moves on.
        if (end > begin && dictionary_.readingsOf(c).empty()) break;
        run_ += c;
    }
    readings_.clear();
    // Ranks are asked for only when offer will list them; clearing ranked_ otherwise leaves
    // nothing of an earlier run behind.
    const bool ranking = options_.heteronyms || spans_;
    if (!ranking) ranked_.clear();
    segmenter_.read(run_, options_.surname, readings_, ranking ? &ranked_ : nullptr);
    if (options_.toneChange) changeTones();
    return end;
}

// 一 reads yí before a fourth tone and yì before the others; 不 reads bú
// before a fourth tone. 一 as a number (第一, 一二三, at the end) keeps yī.
void PinyinConverter::changeTones() {
    // Goes left to right, so the next reading is still unchanged: in 一不 the 一 sees the fourth tone
    // of 不, whatever 不 becomes afterwards.
    for (size_t i = 0; i + 1 < run_.size(); ++i) {
        const Syllable& here = dictionary_.syllable(readings_[i].reading);
        const Syllable& next = dictionary_.syllable(readings_[i + 1].reading);
        SyllableId changed;
        // In 一定 the next tone is 4, so 一 becomes yi2; in 一天 it is 1, which gives yi4. Before a
        // neutral tone (5) it is left alone.
        if (run_[i] == U'一' && here.tone == 1 && next.tone != 5) {
            bool number = (i > 0 && kNumerals.find(run_[i - 1]) != std::u32string_view::npos) ||
                          (kNumerals.find(run_[i + 1]) != std::u32string_view::npos &&
                           run_[i + 1] != U'千' && run_[i + 1] != U'万' && run_[i + 1] != U'百');
            if (!number && dictionary_.find(u"yi", next.tone == 4 ? 2 : 4, changed))
                readings_[i].reading = changed;
        } else if (run_[i] == U'不' && here.tone == 4 && next.tone == 4) {
            if (dictionary_.find(u"bu", 2, changed)) readings_[i].reading = changed;
        }
    }
}

void PinyinConverter::offer(size_t index, std::vector<SyllableId>& out) const {
    out.clear();
    out.push_back(readings_[index].reading);
    // Compares ids, not spellings: two syllables that a style writes alike both stay in the list,
    // and writeReadings drops the repeat.
    auto add = [&](SyllableId id) {
        if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    };
    if (index < ranked_.size())
        for (size_t k = 0; k < ranked_[index].count; ++k) add(ranked_[index].readings[k]);
    auto readings = dictionary_.readingsOf(run_[index]);
    if (readings.empty()) readings = dictionary_.readingsOf(dictionary_.foldOf(run_[index]));
    for (SyllableId id : readings) add(id);
}

void PinyinConverter::writeReadings(size_t index, std::u16string& out) {
    std::u16string_view first = written(readings_[index].reading);
    out += first;
    if (!options_.heteronyms) return;
    offer(index, offered_);
    std::vector<std::u16string_view> seen{first};
    for (SyllableId id : offered_) {
        std::u16string_view other = written(id);
        if (std::find(seen.begin(), seen.end(), other) != seen.end()) continue;
        seen.push_back(other);
        out += u',';
        out += other;
    }
}

void PinyinConverter::convert(std::u16string_view text, std::u16string& out) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t length;
        char32_t c = CodePointAt(text, pos, length);
        bool readable = !dictionary_.readingsOf(c).empty();
        if (!readable) {
            // With tone marks and the default separator, 中文abc gives "zhōng wén abc": a follows a
            // reading and gets a space, b follows a word character and gets none. When annotating,
            // the closing bracket already parts them.
            if (last_ == Last::Reading && IsWordCharacter(c) && !options_.annotate)
                out += options_.separator;
            out.append(text.substr(pos, length));
            last_ = IsWordCharacter(c) ? Last::Word : Last::Other;
            pos += length;
            continue;
        }
        readRun(text, pos);
        for (size_t i = 0; i < run_.size(); ++i) {
            size_t units = run_[i] >= 0x10000 ? 2 : 1;
            if (options_.annotate) {
                out.append(text.substr(pos, units));
                out += u'(';
            } else if (last_ != Last::Other) {
                // last_ is Word or Reading here, so abc中 is parted just as two readings are.
                // Nothing goes before a reading that follows punctuation.
                out += options_.separator;
            }
            // Taken after the separator or opening bracket, so a span covers the readings alone;
            // with heteronyms that is the whole comma list.
            size_t begin = out.size();
            writeReadings(i, out);
            if (spans_) {
                spans_->push_back({begin, out.size(), pos, run_[i], readings_[i].reading,
                                   readings_[i].closeCall, {}});
                offer(i, spans_->back().offered);
            }
            if (options_.annotate) out += u')';
            last_ = Last::Reading;
            pos += units;
        }
    }
}

void PinyinConverter::convert(std::u16string_view text, std::u16string& out,
                              std::vector<ReadingSpan>& spans) {
    // While set, this makes readRun ask for ranks and convert record spans. Spans are appended;
    // earlier entries stay.
    spans_ = &spans;
    convert(text, out);
    spans_ = nullptr;
}

// Cuts the same runs as convert and so makes the same choices, tone changes included, but writes
// no text and leaves last_ alone.
std::vector<ReadCharacter> PinyinConverter::read(std::u16string_view text) {
    std::vector<ReadCharacter> result;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t length;
        if (dictionary_.readingsOf(CodePointAt(text, pos, length)).empty()) {
            pos += length;
            continue;
        }
        readRun(text, pos);
        for (size_t i = 0; i < run_.size(); ++i) {
            size_t units = run_[i] >= 0x10000 ? 2 : 1;
            result.push_back({pos, units, readings_[i].reading, readings_[i].closeCall});
            pos += units;
        }
    }
    return result;
}

namespace {

// 。！？；… a line feed, ! ? and ;
bool IsSentenceEnd(char16_t c) {
    switch (c) {
        case u'。': case u'！': case u'？': case u'；': case u'…': case u'\n': case u'!': case u'?': case u';':
            return true;
        default:
            return false;
    }
}

// Faster than find_first_of with the list: this runs over every unit.
size_t FindSentenceEnd(std::u16string_view text, size_t from = 0) {
    // Every sentence end is one unit outside the surrogate range, so a cut after it cannot split a
    // character.
    for (size_t i = from; i < text.size(); ++i)
        if (IsSentenceEnd(text[i])) return i;
    return std::u16string_view::npos;
}

size_t FindLastSentenceEnd(std::u16string_view text) {
    for (size_t i = text.size(); i > 0; --i)
        if (IsSentenceEnd(text[i - 1])) return i - 1;
    return std::u16string_view::npos;
}
constexpr std::u16string_view kSoftBreaks = u"，、：,: \t";

}  // namespace

PinyinTransform::PinyinTransform(const ReadingDictionary& dictionary, PinyinOptions options, unsigned threads)
    : dictionary_(dictionary),
      threads_(threads ? threads : std::clamp(std::thread::hardware_concurrency(), 1u, 4u)),
      converter_(dictionary, std::move(options)) {}

size_t PinyinTransform::ConvertSentences(PinyinConverter& converter, std::u16string_view text,
                                         std::u16string& out) {
    size_t done = 0;
    for (;;) {
        std::u16string_view rest = text.substr(done);
        size_t end = FindSentenceEnd(rest);
        if (end != std::u16string_view::npos && end < kMaxHeld) {
            end += 1;
        } else if (rest.size() >= kMaxHeld) {
            // No sentence end near: cut after the last soft break, else at the
            // limit (never inside a surrogate pair).
            std::u16string_view window = rest.substr(0, kMaxHeld);
            end = window.find_last_of(kSoftBreaks);
            if (end == std::u16string_view::npos) {
                end = kMaxHeld;
                if (IsHighSurrogate(rest[end - 1])) --end;
            } else {
                end += 1;
            }
        } else {
            // The rest has no sentence end and is shorter than kMaxHeld, so it can wait for more
            // text.
            return done;
        }
        converter.convert(rest.substr(0, end), out);
        done += end;
    }
}

void PinyinTransform::convertInParallel(std::u16string_view text, std::u16string& out) {
    // Every sentence end is a cut of ConvertSentences whatever came before it,
    // and after one the output ends with punctuation, so ranges that end with
    // one read and write as the whole does, each on a converter of its own.
    const size_t parts = std::min<size_t>(threads_, text.size() / kParallelFrom);
    std::vector<std::u16string_view> ranges;
    size_t start = 0;
    for (size_t k = 1; k < parts && start < text.size(); ++k) {
        // 100,000 units on four threads: 100,000 / 16,384 is 6, capped to 4 parts, so the first
        // range runs to the first sentence end from unit 25,000 on. The maximum keeps the search
        // from going back when a long sentence has passed the next mark.
        const size_t end = FindSentenceEnd(text, std::max(start, text.size() * k / parts));
        if (end == std::u16string_view::npos || end + 1 >= text.size()) break;
        ranges.push_back(text.substr(start, end + 1 - start));
        start = end + 1;
    }
    ranges.push_back(text.substr(start));
    // helpers_ and results_ reach their full size before a thread starts, so no growth moves an
    // element in use. Helpers are kept for later calls.
    while (helpers_.size() + 1 < ranges.size())
        helpers_.push_back(std::make_unique<PinyinConverter>(dictionary_, converter_.options()));
    results_.resize(ranges.size());
    std::vector<std::exception_ptr> errors(ranges.size());
    std::vector<std::thread> workers;
    auto work = [&](size_t k) {
        // An exception leaving a thread's function would end the program, so it is stored and
        // rethrown after the joins.
        try {
            results_[k].clear();
            ConvertSentences(k == 0 ? converter_ : *helpers_[k - 1], ranges[k], results_[k]);
        } catch (...) {
            errors[k] = std::current_exception();
        }
    };
    for (size_t k = 1; k < ranges.size(); ++k) workers.emplace_back(work, k);
    work(0);
    for (std::thread& worker : workers) worker.join();
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
    for (const std::u16string& result : results_) out += result;
}

void PinyinTransform::feed(std::u16string_view units, std::u16string& out) {
    held_.append(units);
    size_t done = 0;
    if (threads_ > 1 && held_.size() >= 2 * kParallelFrom) {
        // The size is tested again on whole sentences alone: 32,768 units of them give
        // convertInParallel at least two parts.
        const size_t last = FindLastSentenceEnd(held_);
        if (last != std::u16string_view::npos && last + 1 >= 2 * kParallelFrom) {
            convertInParallel(std::u16string_view(held_).substr(0, last + 1), out);
            done = last + 1;
        }
    }
    done += ConvertSentences(converter_, std::u16string_view(held_).substr(done), out);
    held_.erase(0, done);
}

void PinyinTransform::finish(std::u16string& out) {
    // One convert is enough, as a feed leaves at most one unfinished sentence in held_.
    converter_.convert(held_, out);
    held_.clear();
}

std::u16string PinyinOfText(std::u16string_view text, const PinyinOptions& options) {
    PinyinTransform transform(BuiltInReadingDictionary(), options);
    return TransformWhole(transform, text);
}

}  // namespace marvessa
