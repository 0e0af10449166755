/*
 * Checks a path, then reads the file a block at a time, pushing each block through one transform
 * that appends UTF-8 to a single string, which becomes the QString at the end. The blocks must go
 * through that transform in file order, with the finishing call after the last. Cancelling is
 * looked at before each block.
 */
#include "app/TextFileLoading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>
#include <string_view>

#include "common/Errors.h"
#include "files/EncodingTransforms.h"

namespace marvessa {
namespace {

// In bytes; also the distance between two progress updates and between two looks at the cancel
// flag.
constexpr qint64 kBlockSize = 1 << 20;

class TextFileReader {
  public:
    TextFileReader(const QString& path, JobProgress* progress)
        : file_(path), path_(path), progress_(progress) {
        // A path that does not exist passes both tests, so that open() fails and gives its own
        // reason.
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
        // The returned view points into block_, so it holds only until the next read().
        block_.resize(kBlockSize);
        const qint64 got = file_.read(block_.data(), kBlockSize);
        if (got < 0) fail(file_.errorString().toStdString());
        read_ += got;
        // A size of 0 would divide by zero. 1 MiB read of 4 gives 250.
        if (progress_ != nullptr && size() > 0) progress_->permille = static_cast<int>(read_ * 1000 / size());
        return std::string_view(block_.data(), static_cast<size_t>(got));
    }

    bool cancelled() const { return progress_ != nullptr && progress_->cancelled; }
    qint64 size() const { return file_.size(); }

  private:
    QFile file_;
    QString path_;
    JobProgress* progress_;
    qint64 read_ = 0;
    std::string block_;
};

// Appends what the transform writes for `bytes` (the end, for none).
void AppendConverted(ToUtf8Transform& transform, std::string_view bytes, bool end, std::string& text) {
    // Grows the text to the most the transform may write, then cuts it back: 10 bytes plus a bound
    // of 30 make 40, and 12 written leave 22. Pointers are taken after resize(), which may move
    // the buffer.
    const size_t start = text.size();
    text.resize(start + transform.mostUtf8BytesFor(bytes.size()));
    const char* const written =
        end ? transform.finishUtf8Bytes(text.data() + start) : transform.feedUtf8Bytes(bytes, text.data() + start);
    text.resize(static_cast<size_t>(written - text.data()));
}

}  // namespace

std::optional<LoadedText> LoadTextFile(const QString& path, JobProgress* progress) {
    TextFileReader reader(path, progress);
    ToUtf8Transform transform(std::nullopt);
    std::string text;
    text.reserve(static_cast<size_t>(reader.size()));
    try {
        for (;;) {
            if (reader.cancelled()) return std::nullopt;
            const std::string_view block = reader.read();
            if (block.empty()) break;
            AppendConverted(transform, block, false, text);
        }
        AppendConverted(transform, {}, true, text);
    } catch (const OperationError& error) {
        reader.fail(error.what());
    }
    LoadedText loaded;
    loaded.detection = *transform.detection();
    // UTF-8 keeps its mark through the converter; the box shows only the text.
    const std::string_view mark = ByteOrderMark(TextEncoding::Utf8Bom);
    // Three bytes when the mark is there.
    const size_t skipped =
        loaded.detection.encoding == TextEncoding::Utf8Bom && text.starts_with(mark) ? mark.size() : 0;
    loaded.text = QString::fromUtf8(text.data() + skipped, static_cast<qsizetype>(text.size() - skipped));
    return loaded;
}

}  // namespace marvessa
