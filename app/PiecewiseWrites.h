#pragma once

#include <QTextCharFormat>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/BackgroundJobs.h"

class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace marvessa {

// A result for a memo or an edit: a long one into a memo goes in a piece at
// a time, anything else at once; `afterwards` runs once it is all in.
JobOutput TextOutput(QWidget& target, std::u16string text, std::function<void()> afterwards = {});

// Part of a rich text shown in a format of its own: [start, end) in UTF-16
// units of the text given.
struct MarkedRange {
    size_t start = 0;
    size_t end = 0;
    QTextCharFormat format;
};

// Replaces the box's text with `text`, line breaks as the box's own (CR LF,
// a lone CR or LF), the ranges in their formats and the rest plain: nothing
// of the old text's formats is carried over. A piece at a time.
std::unique_ptr<PiecewiseWrite> WriteRichInPieces(QTextEdit& box, std::u16string text,
                                                  std::vector<MarkedRange> ranges);

}  // namespace marvessa
