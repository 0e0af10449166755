#pragma once

#include "common/TextTransform.h"

#include <functional>
#include <string>
#include <string_view>

namespace marvessa {

// Each line of a text on its own through a function, so that a text of any
// size streams with one line held at a time. The line breaks (LF or CR LF)
// stay as they are; the function sees a line without its break. A line longer
// than the limit is not held on to: `tooLong` is called with its first
// `longestLine` units and must throw.
class LineByLineTransform : public TextTransform {
  public:
    using Function = std::function<std::u16string(std::u16string_view line)>;
    using TooLong = std::function<void(std::u16string_view start)>;

    LineByLineTransform(Function function, size_t longestLine, TooLong tooLong);

    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string& out) override;

  private:
    void convertLine(std::u16string_view line, std::u16string& out);

    Function function_;
    size_t longestLine_;
    TooLong tooLong_;
    std::u16string held_;
};

}  // namespace marvessa
