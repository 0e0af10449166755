#include "app/PiecewiseWrites.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <algorithm>

#include "app/ControlText.h"
#include "common/Surrogates.h"

namespace marvessa {
namespace {

// What a box takes in one piece while the window waits: a small part of
// the 0.1 s a click may hold the window.
constexpr qsizetype kPieceUnits = qsizetype{1} << 16;
// A rich text's formats cost more than its characters: smaller pieces.
constexpr qsizetype kRichPieceUnits = qsizetype{1} << 15;

class MemoPieces final : public PiecewiseWrite {
  public:
    MemoPieces(QPlainTextEdit& memo, std::u16string text)
        : memo_(&memo), previous_(ReadText(memo)), text_(std::move(text)), writer_(memo, ToQString(text_)) {}

    // Each piece ends at a line break: appending to a line lays all of it
    // out again, so a long line goes in whole, once.
    bool writeNext() override {
        // Typing between the pieces would land in the middle of the result.
        if (!started_ && memo_) {
            started_ = true;
            wasReadOnly_ = memo_->isReadOnly();
            memo_->setReadOnly(true);
        }
        const size_t at = static_cast<size_t>(writer_.written());
        const size_t lineEnd = text_.find(u'\n', std::min(text_.size(), at + static_cast<size_t>(kPieceUnits)));
        const size_t end = lineEnd == std::u16string::npos ? text_.size() : lineEnd + 1;
        const bool done = writer_.writeNext(static_cast<qsizetype>(std::max<size_t>(end - at, 1)));
        if (done && memo_) memo_->setReadOnly(wasReadOnly_);
        return done;
    }
    int permille() const override {
        return static_cast<int>(writer_.written() * 1000 / std::max<qsizetype>(writer_.size(), 1));
    }
    void undo() override {
        if (!memo_) return;
        WriteText(*memo_, previous_);
        if (started_) memo_->setReadOnly(wasReadOnly_);
    }

  private:
    QPointer<QPlainTextEdit> memo_;
    std::u16string previous_;
    std::u16string text_;
    PiecewiseMemoWriter writer_;
    bool started_ = false;
    bool wasReadOnly_ = false;
};

class RichPieces final : public PiecewiseWrite {
  public:
    RichPieces(QTextEdit& box, std::u16string_view text, std::vector<MarkedRange> ranges)
        : box_(&box), ranges_(std::move(ranges)) {
        // CR LF and a lone CR become one line break; the ranges move with
        // the units that go.
        std::vector<size_t> shownAt(text.size() + 1);
        shown_.reserve(static_cast<qsizetype>(text.size()));
        for (size_t k = 0; k < text.size(); ++k) {
            shownAt[k] = static_cast<size_t>(shown_.size());
            if (text[k] == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n') continue;
            shown_.append(QChar(text[k] == u'\r' ? u'\n' : text[k]));
        }
        shownAt[text.size()] = static_cast<size_t>(shown_.size());
        for (MarkedRange& range : ranges_) {
            range.start = shownAt[std::min(range.start, text.size())];
            range.end = shownAt[std::min(range.end, text.size())];
        }
        std::erase_if(ranges_, [](const MarkedRange& range) { return range.start >= range.end; });
        std::sort(ranges_.begin(), ranges_.end(),
                  [](const MarkedRange& a, const MarkedRange& b) { return a.start < b.start; });
        previous_ = QTextDocumentFragment(box.document());
    }

    bool writeNext() override {
        if (!box_) return true;
        QTextDocument& document = *box_->document();
        if (!started_) {
            started_ = true;
            document.clear();
            // The box's own format would otherwise colour all that follows.
            box_->setCurrentCharFormat(QTextCharFormat());
        }
        const qsizetype size = shown_.size();
        qsizetype end = std::min(size, at_ + kRichPieceUnits);
        while (end < size && end > 0 && IsHighSurrogate(shown_[end - 1].unicode())) ++end;
        const bool undo = document.isUndoRedoEnabled();
        document.setUndoRedoEnabled(false);
        // The piece goes in plain, in one insert; then its ranges take their
        // formats: far cheaper than an insert for every change of format.
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        cursor.movePosition(QTextCursor::End);
        const int base = cursor.position() - static_cast<int>(at_);
        cursor.insertText(shown_.mid(at_, end - at_), QTextCharFormat());
        for (; range_ < ranges_.size() && ranges_[range_].start < static_cast<size_t>(end); ++range_) {
            const MarkedRange& range = ranges_[range_];
            cursor.setPosition(base + static_cast<int>(std::max(range.start, static_cast<size_t>(at_))));
            cursor.setPosition(base + static_cast<int>(std::min(range.end, static_cast<size_t>(end))),
                               QTextCursor::KeepAnchor);
            cursor.setCharFormat(range.format);
            // A range the piece cuts goes on in the next one.
            if (range.end > static_cast<size_t>(end)) break;
        }
        cursor.endEditBlock();
        at_ = end;
        document.setUndoRedoEnabled(undo);
        if (at_ < size) return false;
        box_->moveCursor(QTextCursor::Start);
        return true;
    }
    int permille() const override {
        return static_cast<int>(at_ * 1000 / std::max<qsizetype>(shown_.size(), 1));
    }
    void undo() override {
        if (!box_) return;
        box_->document()->clear();
        QTextCursor(box_->document()).insertFragment(previous_);
    }

  private:
    QPointer<QTextEdit> box_;
    QString shown_;
    std::vector<MarkedRange> ranges_;
    QTextDocumentFragment previous_;
    qsizetype at_ = 0;
    size_t range_ = 0;
    bool started_ = false;
};

}  // namespace

JobOutput TextOutput(QWidget& target, std::u16string text, std::function<void()> afterwards) {
    JobOutput output;
    output.afterwards = std::move(afterwards);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(&target)) {
        if (text.size() > static_cast<size_t>(kPieceUnits)) {
            output.pieces = std::make_unique<MemoPieces>(*memo, std::move(text));
        } else {
            output.apply = [memo = QPointer(memo), text = std::move(text)] {
                if (memo) WriteText(*memo, text);
            };
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(&target)) {
        output.apply = [edit = QPointer(edit), text = std::move(text)] {
            if (edit) WriteText(*edit, text);
        };
    }
    return output;
}

std::unique_ptr<PiecewiseWrite> WriteRichInPieces(QTextEdit& box, std::u16string text,
                                                  std::vector<MarkedRange> ranges) {
    return std::make_unique<RichPieces>(box, text, std::move(ranges));
}

}  // namespace marvessa
