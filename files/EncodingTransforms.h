#pragma once

#include "common/TextTransform.h"
#include "encodings/ToUtf8Converter.h"
#include "files/EncodingDetector.h"

#include <optional>
#include <string>

namespace marvessa {

// The name of the encoding of bytes of any encoding, or "binary" when no
// encoding reads them as text. Reads every byte it is given, but decides on
// the first EncodingDetector::kMaxSample at most.
class EncodingDetectionTransform final : public TextTransform {
  public:
    TextInput input() const override { return TextInput::Bytes; }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;

  private:
    EncodingDetector detector_;
    bool enough_ = false;  // the detector has seen enough
};

// Bytes of any encoding to UTF-8, losslessly or not at all (an
// UnconvertibleError at the first offending byte). Without an encoding given,
// the first bytes are held until the detector has seen enough to name one,
// and bytes whose parts read as different encodings are refused. A code
// page's user-defined codes are refused unless `allowPrivateUse`.
class ToUtf8Transform final : public TextTransform {
  public:
    explicit ToUtf8Transform(std::optional<TextEncoding> from, bool allowPrivateUse = false);

    TextInput input() const override { return TextInput::Bytes; }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;

    bool writesUtf8Bytes() const override { return true; }
    size_t mostUtf8BytesFor(size_t inputBytes) const override;
    char* feedUtf8Bytes(std::string_view bytes, char* out) override;
    char* finishUtf8Bytes(char* out) override;

    // The encoding it reads: the one given (confidence 1), or the detected
    // one once the detector has seen enough; none before.
    const std::optional<Detection>& detection() const { return detection_; }

  private:
    // Names the encoding from the sample and converts the sample.
    void decide(bool wholeInput);
    void convert(std::string_view bytes);
    void end();
    // Throws for a change of reading.
    void checkParts(const std::optional<Detection>& change);
    char* copyOut(char* out);

    bool allowPrivateUse_;
    std::optional<ToUtf8Converter> converter_;
    std::optional<PartReadingCheck> parts_;  // a detected encoding's check
    std::optional<Detection> detection_;
    EncodingDetector detector_;
    std::string sample_;  // the bytes seen before the encoding is known
    std::string converted_;
};

}  // namespace marvessa
