#include "common/LineByLineTransform.h"

#include <utility>

namespace marvessa {

LineByLineTransform::LineByLineTransform(Function function, size_t longestLine, TooLong tooLong)
    : function_(std::move(function)), longestLine_(longestLine), tooLong_(std::move(tooLong)) {}

void LineByLineTransform::feed(std::u16string_view units, std::u16string& out) {
    // Lines that end in this piece are converted straight from it; only the
    // unfinished line is held.
    for (size_t newline; (newline = units.find(u'\n')) != std::u16string_view::npos;) {
        if (held_.empty()) {
            convertLine(units.substr(0, newline), out);
        } else {
            held_ += units.substr(0, newline);
            convertLine(held_, out);
            held_.clear();
        }
        out += u'\n';
        units.remove_prefix(newline + 1);
    }
    // One unit more than the limit: a CR may still be the end of the line.
    if (held_.size() + units.size() > longestLine_ + 1) {
        std::u16string start = held_.substr(0, longestLine_);
        start += units.substr(0, longestLine_ - start.size());
        tooLong_(start);
    }
    held_ += units;
}

void LineByLineTransform::finish(std::u16string& out) {
    convertLine(held_, out);
    held_.clear();
}

void LineByLineTransform::convertLine(std::u16string_view line, std::u16string& out) {
    const bool crlf = line.ends_with(u'\r');
    if (crlf) line.remove_suffix(1);
    if (line.size() > longestLine_) tooLong_(line.substr(0, longestLine_));
    out += function_(line);
    if (crlf) out += u'\r';
}

}  // namespace marvessa
