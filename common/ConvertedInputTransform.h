#pragma once

#include "common/TextTransform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace marvessa {

// A transform that takes bytes, given them through a converter first: the
// text written in another encoding before Base64, or hex plaintext decoded
// before encryption. The converter has convert(in, out) appending the bytes
// of a piece, finish(out), and mostBytesFor(n), the most bytes a piece of n
// gives (finish: of none).
template <class Converter>
class ConvertedInputTransform final : public TextTransform {
  public:
    ConvertedInputTransform(std::unique_ptr<TextTransform> inner, Converter converter, TextInput input)
        : inner_(std::move(inner)), converter_(std::move(converter)), input_(input) {}

    TextInput input() const override { return input_; }
    void feedUtf8(std::string_view bytes, std::u16string& out) override {
        converted_.clear();
        converter_.convert(bytes, converted_);
        inner_->feedUtf8(converted_, out);
    }
    void finish(std::u16string& out) override {
        converted_.clear();
        converter_.finish(converted_);
        inner_->feedUtf8(converted_, out);
        inner_->finish(out);
    }

    bool writesUtf8Bytes() const override { return inner_->writesUtf8Bytes(); }
    size_t mostUtf8BytesFor(size_t inputBytes) const override {
        return inner_->mostUtf8BytesFor(converter_.mostBytesFor(inputBytes));
    }
    char* feedUtf8Bytes(std::string_view bytes, char* out) override {
        converted_.clear();
        converter_.convert(bytes, converted_);
        return inner_->feedUtf8Bytes(converted_, out);
    }
    char* finishUtf8Bytes(char* out) override {
        converted_.clear();
        converter_.finish(converted_);
        out = inner_->feedUtf8Bytes(converted_, out);
        return inner_->finishUtf8Bytes(out);
    }

  private:
    std::unique_ptr<TextTransform> inner_;
    Converter converter_;
    TextInput input_;
    std::string converted_;
};

}  // namespace marvessa
