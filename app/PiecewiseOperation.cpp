/*
 * Feeds a text to a transform in pieces, as UTF-16 or UTF-8 depending on what the transform takes.
 * After each piece it publishes the progress and checks for a cancel, which leaves by exception
 * and so returns no partial result.
 */
#include "app/PiecewiseOperation.h"

#include <algorithm>
#include <memory>

#include "common/Surrogates.h"
#include "common/Utf8.h"

namespace marvessa {
namespace {

// Small enough for a cancel to be felt at once, large enough that the
// calls cost nothing.
constexpr size_t kPiece = size_t{1} << 16;

void Advance(JobProgress& progress, size_t done, size_t total) {
    // With 65536 of 200000 units done this gives 327; the max avoids dividing by zero.
    progress.permille = static_cast<int>(done * 1000 / std::max<size_t>(total, 1));
    if (progress.cancelled) throw JobCancelled();
}

}  // namespace

std::u16string RunOperationInPieces(const Operation& operation, std::u16string_view text,
                                    const OperationOptions& options, JobProgress& progress) {
    CheckText(operation, text.empty());
    const std::unique_ptr<TextTransform> transform = MakeTransform(operation, options);
    std::u16string out;
    if (transform->input() != TextInput::Utf16Units) {
        const std::string bytes = EncodeUtf8(text);
        for (size_t at = 0; at < bytes.size();) {
            size_t end = std::min(bytes.size(), at + kPiece);
            // Whole characters in each piece: continuation bytes stay with their lead.
            while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) ++end;
            transform->feedUtf8(std::string_view(bytes).substr(at, end - at), out);
            at = end;
            Advance(progress, at, bytes.size());
        }
    } else {
        for (size_t at = 0; at < text.size();) {
            size_t end = std::min(text.size(), at + kPiece);
            // A surrogate pair is never split: a piece ending on a high surrogate takes one unit
            // more, 65537 in all.
            if (end < text.size() && IsHighSurrogate(text[end - 1])) ++end;
            transform->feed(text.substr(at, end - at), out);
            at = end;
            Advance(progress, at, text.size());
        }
    }
    // An empty text skips the loops but still gets here.
    transform->finish(out);
    // Asked only after finish, when the transform has seen everything.
    if (transform->discardsOutput()) out.clear();
    return out;
}

}  // namespace marvessa
