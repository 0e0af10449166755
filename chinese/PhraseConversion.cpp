#include "chinese/PhraseConversion.h"

#include "chinese/PhraseConfiguration.h"
#include "common/Utf8.h"
#include "encodings/Utf8Sequences.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace marvessa {
namespace {

// Below this a piece is converted on the calling thread alone: starting a
// thread costs more than it saves.
constexpr size_t kParallelFrom = 64 << 10;

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The code point of the well-formed UTF-8 sequence at `p`.
char32_t CodePointAt(const char* p) {
    const auto b = [p](int i) { return static_cast<unsigned char>(p[i]); };
    if (b(0) < 0x80) return b(0);
    if (b(0) < 0xE0) return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    if (b(0) < 0xF0) return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
}

// The length of the sequence a lead byte starts.
size_t SequenceLength(char lead) {
    return Utf8SequenceLength(static_cast<unsigned char>(lead));
}

// The start of the last character that begins before `end`.
size_t PreviousCharacter(std::string_view text, size_t end) {
    // `end` must be above 0, or the subtraction wraps. For a one-byte letter followed by a
    // three-byte character and end = 4, this walks from 3 back to 1.
    size_t start = end - 1;
    while (start > 0 && IsContinuation(text[start])) --start;
    return start;
}

}  // namespace

PhraseConversionTransform::PhraseConversionTransform(const PhraseConfiguration& configuration,
                                                     std::shared_ptr<const UserDictionary> user,
                                                     PhraseConversionLimits limits)
    : configuration_(configuration),
      user_(user && !user->empty() ? std::move(user) : nullptr),
      limits_(limits) {
    // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into 1
    // and caps larger machines at 4.
    if (limits_.threads == 0)
        limits_.threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

void PhraseConversionTransform::feedUtf8(std::string_view bytes, std::u16string& out) {
    converted_.clear();
    feedBytes(bytes, converted_);
    emit(converted_, out);
}

void PhraseConversionTransform::finish(std::u16string& out) {
    converted_.clear();
    finishBytes(converted_);
    emit(converted_, out);
}

void PhraseConversionTransform::emit(const std::string& utf8, std::u16string& out) {
    if (utf8.empty()) return;
    const size_t start = out.size();
    // Grows to the upper bound, decodes in place and then trims to what was written. The new
    // decoder remembers nothing from earlier calls, so converted text has to arrive in whole
    // characters.
    out.resize(start + Utf8Decoder::MaxUnitsFor(utf8.size()));
    Utf8Decoder decoder(Utf8Policy::Lenient);
    const char16_t* end = decoder.decode(utf8, out.data() + start);
    out.resize(static_cast<size_t>(end - out.data()));
}

void PhraseConversionTransform::feedBytes(std::string_view bytes, std::string& out) {
    // Text held from earlier calls has no newline left in it, so just the new bytes are searched.
    // With "ab" held and "c\nd" arriving, before is 2, newline is 1 and end is 4: "abc\n" goes and
    // "d" stays.
    const size_t before = held_.size();
    held_ += bytes;
    // Whole lines go; the unfinished last line stays.
    const size_t newline = std::string_view(held_).substr(before).rfind('\n');
    if (newline != std::string_view::npos) {
        const size_t end = before + newline + 1;
        convert(std::string_view(held_).substr(0, end), out);
        held_.erase(0, end);
        // scanned_ counts from the start of held_, so it restarts whenever the front is erased.
        scanned_ = 0;
    }
    while (held_.size() > limits_.longLine) {
        const size_t cut = safeCut(held_);
        if (cut == 0) break;
        convert(std::string_view(held_).substr(0, cut), out);
        held_.erase(0, cut);
        scanned_ = 0;
    }
}

void PhraseConversionTransform::finishBytes(std::string& out) {
    convert(held_, out);
    held_.clear();
    scanned_ = 0;
}

// Returns the offset to cut at, or 0 to wait for more bytes. The text must not be empty.
size_t PhraseConversionTransform::safeCut(std::string_view text) {
    // A block may have ended inside a character: that one is not there yet.
    size_t complete = text.size();
    if (const size_t last = PreviousCharacter(text, complete);
        last + SequenceLength(text[last]) > complete)
        complete = last;
    // After the last character no key holds, looking only at what is new
    // since the last look.
    for (size_t end = complete; end > scanned_;) {
        const size_t start = PreviousCharacter(text, end);
        const char32_t character = CodePointAt(text.data() + start);
        if (configuration_.isOutsideEveryKey(character) && !(user_ && user_->holds(character)))
            return end;
        end = start;
    }
    // Each whole character so far stands in some key or may do so, and more input does not change
    // that; the next call looks at later ones alone.
    scanned_ = complete;
    if (text.size() <= limits_.longestHeld || complete == 0) return 0;
    // No safe place in all that: cut before the last whole character.
    return PreviousCharacter(text, complete);
}

void PhraseConversionTransform::convert(std::string_view text, std::string& out) const {
    // Each part gets at least 64 KiB: 200 KiB with four threads allowed makes three parts, and
    // anything below 128 KiB stays on this thread.
    const size_t parts = std::min<size_t>(limits_.threads, text.size() / kParallelFrom);
    if (parts <= 1) {
        convertRange(text, out);
        return;
    }
    // Ranges of whole lines of about equal size; the last one on this thread.
    std::vector<std::string_view> ranges;
    size_t start = 0;
    for (size_t k = 1; k < parts && start < text.size(); ++k) {
        // Looks for the first newline at or after the k-th share, but not before `start`, since
        // one long line may already have run past that share.
        const size_t newline = text.find('\n', std::max(start, text.size() * k / parts));
        if (newline == std::string_view::npos) break;
        ranges.push_back(text.substr(start, newline + 1 - start));
        start = newline + 1;
    }
    // Takes whatever is left, possibly nothing, so ranges.back() exists even when no newline was
    // found.
    ranges.push_back(text.substr(start));
    std::vector<std::string> results(ranges.size());
    // Both vectors have their full size before a thread starts, and each worker writes its own
    // element, so no lock is needed.
    std::vector<std::exception_ptr> errors(ranges.size());
    std::vector<std::thread> workers;
    for (size_t k = 0; k + 1 < ranges.size(); ++k)
        workers.emplace_back([&, k] {
            // An exception leaving a thread's function would end the process, so it is kept for
            // the caller.
            try {
                convertRange(ranges[k], results[k]);
            } catch (...) {
                errors[k] = std::current_exception();
            }
        });
    // Caught here as well, because the workers must be joined before this function unwinds:
    // destroying a joinable thread ends the process.
    try {
        convertRange(ranges.back(), results.back());
    } catch (...) {
        errors.back() = std::current_exception();
    }
    for (std::thread& worker : workers) worker.join();
    // The earliest failing range in text order decides which error is reported, and nothing has
    // been added to `out` by then.
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
    for (const std::string& result : results) out += result;
}

void PhraseConversionTransform::convertRange(std::string_view text, std::string& out) const {
    out.reserve(out.size() + text.size() + text.size() / 8);
    // Line breaks and NULs stand in no key; they pass through as they are.
    while (!text.empty()) {
        // The explicit length is needed, as a plain literal would stop at its NUL and search for
        // newlines alone.
        const size_t end = text.find_first_of(std::string_view("\n\0", 2));
        convertLine(text.substr(0, end), out);
        if (end == std::string_view::npos) break;
        out += text[end];
        text.remove_prefix(end + 1);
    }
}

void PhraseConversionTransform::convertLine(std::string_view line, std::string& out) const {
    if (!user_) {
        configuration_.convertLine(line, out);
        return;
    }
    // Start of the text not yet written. If "AB" has the replacement "Q", then "xABy" sends "x" to
    // OpenCC, adds "Q" unconverted and sends "y" afterwards; OpenCC does not see across a
    // replacement.
    size_t plainStart = 0;
    for (size_t i = 0; i < line.size();) {
        const std::string* replacement = nullptr;
        const size_t length = user_->match(line.substr(i), &replacement);
        if (length == 0) {
            // Moves on by a whole character, so that no match is tried from the middle of one.
            ++i;
            while (i < line.size() && IsContinuation(line[i])) ++i;
            continue;
        }
        configuration_.convertLine(line.substr(plainStart, i - plainStart), out);
        out += *replacement;
        i += length;
        plainStart = i;
    }
    configuration_.convertLine(line.substr(plainStart), out);
}

std::u16string ConvertPhrases(std::u16string_view text, std::string_view configuration,
                              std::shared_ptr<const UserDictionary> user) {
    // Get() throws for an unknown name before any text is read; the reference it returns outlives
    // the transform.
    PhraseConversionTransform transform(PhraseConfiguration::Get(configuration), std::move(user));
    return TransformWhole(transform, text);
}

}  // namespace marvessa
