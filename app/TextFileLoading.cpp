#include "app/TextFileLoading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>
#include <string_view>

#include "common/Errors.h"
#include "encodings/ToUtf8Converter.h"

namespace marvessa {
namespace {

constexpr qint64 kBlockSize = 1 << 20;

class TextFileReader {
  public:
    TextFileReader(const QString& path, LoadProgress* progress)
        : file_(path), path_(path), progress_(progress) {
        const QFileInfo info(path);
        if (info.isDir()) fail("it is a folder");
        // A device or a pipe may never end.
        if (info.exists() && !info.isFile()) fail("it is not a regular file");
        if (!file_.open(QIODevice::ReadOnly)) fail(file_.errorString().toStdString());
        if (file_.size() > kLargestLoadableFile)
            fail("it is " + std::to_string(file_.size() >> 20) + " MiB; a box takes files up to " +
                 std::to_string(kLargestLoadableFile >> 20) + " MiB");
    }

    [[noreturn]] void fail(const std::string& why) const {
        ThrowError("cannot open \"" + QDir::toNativeSeparators(path_).toStdString() + "\": " + why);
    }

    // The next block; empty at the end.
    std::string_view read() {
        block_.resize(kBlockSize);
        const qint64 got = file_.read(block_.data(), kBlockSize);
        if (got < 0) fail(file_.errorString().toStdString());
        if (progress_ != nullptr) progress_->bytesRead += got;
        return std::string_view(block_.data(), static_cast<size_t>(got));
    }

    bool cancelled() const { return progress_ != nullptr && progress_->cancelled; }
    qint64 size() const { return file_.size(); }

  private:
    QFile file_;
    QString path_;
    LoadProgress* progress_;
    std::string block_;
};

}  // namespace

std::optional<LoadedText> LoadTextFile(const QString& path, LoadProgress* progress) {
    TextFileReader reader(path, progress);
    // The detector's sample is converted first, so the file is read once.
    EncodingDetector detector;
    std::string sample;
    bool whole = false;
    for (;;) {
        const std::string_view block = reader.read();
        if (block.empty()) {
            whole = true;
            break;
        }
        sample += block;
        if (!detector.feed(block)) break;
        if (reader.cancelled()) return std::nullopt;
    }
    LoadedText loaded;
    loaded.detection = detector.finish(whole);
    if (loaded.detection.binary)
        reader.fail("byte " + std::to_string(loaded.detection.offset) +
                    " is not text in any encoding: the data looks binary");
    ToUtf8Converter converter(loaded.detection.encoding);
    std::string text;
    text.reserve(static_cast<size_t>(reader.size()));
    try {
        converter.convert(sample, text);
        sample = std::string();
        while (!whole) {
            if (reader.cancelled()) return std::nullopt;
            const std::string_view block = reader.read();
            if (block.empty()) break;
            converter.convert(block, text);
        }
        converter.finish(text);
    } catch (const UnconvertibleError& error) {
        reader.fail(error.what());
    }
    // UTF-8 keeps its mark through the converter; the box shows only the text.
    const std::string_view mark = ByteOrderMark(TextEncoding::Utf8Bom);
    const size_t skipped =
        loaded.detection.encoding == TextEncoding::Utf8Bom && text.starts_with(mark) ? mark.size() : 0;
    loaded.text = QString::fromUtf8(text.data() + skipped, static_cast<qsizetype>(text.size() - skipped));
    return loaded;
}

}  // namespace marvessa
