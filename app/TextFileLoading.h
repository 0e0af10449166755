#pragma once

#include <QString>
#include <optional>

#include "app/JobProgress.h"
#include "files/EncodingDetector.h"

namespace marvessa {

// The largest file a box takes: its text needs several times the file's size
// in memory once the box lays it out.
inline constexpr qint64 kLargestLoadableFile = qint64{256} << 20;

struct LoadedText {
    QString text;
    Detection detection;
};

// A text file in whichever encoding its first bytes say (EncodingDetector),
// read losslessly into Unicode (ToUtf8Converter); a byte-order mark is not
// part of the text. Throws OperationError naming the file, and the offending
// byte when there is one, for a file that cannot be read, is too large, looks
// binary or is not text in the encoding. Says in `progress` how much is
// read, and answers nothing once cancelled. Touches no widget, so it may run
// in any thread.
std::optional<LoadedText> LoadTextFile(const QString& path, JobProgress* progress = nullptr);

}  // namespace marvessa
