#pragma once

#include "common/VectorEngine.h"
#include "encodings/TextEncoding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

// What the first bytes of a file say it is.
struct Detection {
    TextEncoding encoding = TextEncoding::Ascii;
    // How sure: the model's probability of this reading against every other
    // reading of the same bytes, 0..1.
    double confidence = 1;
    // No encoding reads the bytes as text: control codes no text has, or
    // bytes none of the encodings can read. `offset` is where the first such
    // byte is.
    bool binary = false;
    uint64_t offset = 0;
    // Parts of the bytes read as different encodings (text of another
    // program appended): from `changeOffset` on, the text is `changedTo`,
    // before it `encoding`, or the other way round. Converting it as either
    // garbles the other part.
    std::optional<uint64_t> changeOffset;
    TextEncoding changedFrom = TextEncoding::Ascii;
    TextEncoding changedTo = TextEncoding::Ascii;
};

// Names the encoding of a text from its first bytes (at most kMaxSample): of
// the encodings that read them without error and without control codes, the
// one whose text the repair engine's model of Chinese text (TextCost) finds
// most likely, weighed by how often each encoding turns up. A byte-order mark
// decides alone; ASCII is ASCII. Kana weigh less for Shift_JIS and Hangul for
// EUC-KR, where they are the expected text.
//
// A code page's reading must also hold part by part: a run of UTF-8 in it
// whose UTF-8 reading the model finds far more likely than the code page's
// (text another program appended) makes the detection a mixed one.
class EncodingDetector {
  public:
    static constexpr size_t kMaxSample = 4 << 20;
    // Enough once this much of the sample is not ASCII: the model is long sure.
    static constexpr size_t kEnoughNonAscii = 32 << 10;

    // Takes the next bytes; false once it has seen enough.
    bool feed(std::string_view bytes);
    // `wholeInput`: everything fed is the whole input, so a character cut
    // at the end is an error rather than the end of the sample.
    Detection finish(bool wholeInput);

  private:
    bool wantsMore() const;

    std::string sample_;
    size_t nonAscii_ = 0;
    bool truncated_ = false;
};

// The whole-input form.
Detection DetectEncoding(std::string_view bytes);

// The detector's check of parts for all of an input, as it streams through a
// conversion: the detector sees only its sample, and text another program
// appended is mostly further on. A run of UTF-8 the model reads far better as
// UTF-8 than as the code page, after text of the code page, is a change of
// reading. Nothing to check for UTF-8 and UTF-16.
class PartReadingCheck {
  public:
    // AVX2 finds where UTF-8 sequences could start 32 bytes a step; the
    // result is the same on either path.
    explicit PartReadingCheck(TextEncoding encoding, VectorEngine engine = PreferredVectorEngine());

    // Takes the next bytes; the change (a Detection with changeOffset) once
    // there is one, and from then on.
    std::optional<Detection> feed(std::string_view bytes);
    // The end of the input.
    std::optional<Detection> finish();

  private:
    // A stretch this long with no byte that ends a character is passed over.
    static constexpr size_t kMaxPending = 1 << 20;

    void weigh(std::string_view piece);

    TextEncoding encoding_;
    VectorEngine engine_;
    std::string pending_;  // from the start of a character
    uint64_t pendingOffset_ = 0;
    bool seenNonAscii_ = false;
    bool resync_ = false;
    std::optional<Detection> found_;
};

// A detection's confidence as shown, two decimals cut, never rounded up to a
// certainty it is not: "0.97".
std::string ConfidenceText(double confidence);

// What a refusal of binary data says: "byte N is not text in any encoding:
// the data looks binary".
std::string BinaryDataMessage(uint64_t offset);
// What a refusal of a mixed file says: "the bytes from N on read as UTF-8,
// those before as GBK: the file mixes encodings".
std::string MixedEncodingsMessage(const Detection& detection);

}  // namespace marvessa
