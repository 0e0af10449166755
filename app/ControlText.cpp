#include "app/ControlText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "common/Surrogates.h"

namespace marvessa {
namespace {

constexpr char16_t kParagraphSeparator = u'\u2029';

std::u16string_view BeforeFirstNul(std::u16string_view text) {
    return text.substr(0, text.find(u'\0'));
}

// The text as the document stores it: one U+2029 between blocks, which is
// also what QTextDocument::toRawText gives back.
QString AsDocumentText(std::u16string_view text) {
    QString stored;
    stored.reserve(static_cast<qsizetype>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            stored.append(QChar(kParagraphSeparator));
        } else if (unit == u'\n') {
            stored.append(QChar(kParagraphSeparator));
        } else {
            stored.append(QChar(unit));
        }
    }
    return stored;
}

}  // namespace

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string ToU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

std::u16string ReadText(const QPlainTextEdit& memo) {
    // toRawText, unlike toPlainText, keeps U+00A0 and U+2028 as they are.
    const QString raw = memo.document()->toRawText();
    std::u16string text;
    text.reserve(static_cast<std::size_t>(raw.size()));
    for (const QChar unit : raw) {
        if (unit.unicode() == kParagraphSeparator) {
            text.append(u"\r\n");
        } else {
            text.push_back(unit.unicode());
        }
    }
    return text;
}

std::u16string ReadText(const QLineEdit& edit) {
    return ToU16(edit.text());
}

void WriteText(QPlainTextEdit& memo, std::u16string_view text) {
    const QString stored = AsDocumentText(BeforeFirstNul(text));
    QTextDocument& document = *memo.document();
    if (stored == document.toRawText()) return;
    // A block's layout throws its shaped glyphs away once laid out unless told
    // to keep them, and the cursor and every paint after it would shape a long
    // line again. Replacing everything keeps the first block, and so its layout.
    document.firstBlock().layout()->setCacheEnabled(true);
    // As setPlainText does: one change, no undo step.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(stored);
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
    memo.moveCursor(QTextCursor::Start);
}

void WriteText(QLineEdit& edit, std::u16string_view text) {
    WriteText(edit, ToQString(BeforeFirstNul(text)));
}

void WriteText(QLineEdit& edit, QString text) {
    if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0) text.truncate(nul);
    if (text == edit.text()) return;
    edit.setText(text);
}

PiecewiseMemoWriter::PiecewiseMemoWriter(QPlainTextEdit& memo, QString text)
    : memo_(&memo), text_(std::move(text)) {
    if (const qsizetype nul = text_.indexOf(QChar(u'\0')); nul >= 0) text_.truncate(nul);
}

PiecewiseMemoWriter::~PiecewiseMemoWriter() {
    if (started_ && memo_) memo_->blockSignals(signalsWereBlocked_);
}

bool PiecewiseMemoWriter::writeNext(qsizetype units) {
    if (!memo_) return true;
    QPlainTextEdit& memo = *memo_;
    if (!started_) {
        started_ = true;
        // Whoever watches the memo hears of the whole text once, not of
        // every piece.
        signalsWereBlocked_ = memo.blockSignals(true);
        WriteText(memo, u"");
    }
    const std::u16string_view text(reinterpret_cast<const char16_t*>(text_.utf16()),
                                   static_cast<size_t>(text_.size()));
    size_t end = std::min(text.size(), static_cast<size_t>(at_ + std::max<qsizetype>(units, 1)));
    // After the next line break, unless the line is far longer than a piece;
    // never between CR and LF or the halves of a surrogate pair.
    const size_t lineEnd = text.find(u'\n', end);
    if (lineEnd != std::u16string_view::npos && lineEnd - end < static_cast<size_t>(units) * 4)
        end = lineEnd + 1;
    while (end < text.size() && end > 0 &&
           ((text[end - 1] == u'\r' && text[end] == u'\n') ||
            IsHighSurrogate(text[end - 1])))
        ++end;
    QTextDocument& document = *memo.document();
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(AsDocumentText(text.substr(static_cast<size_t>(at_), end - static_cast<size_t>(at_))));
    document.setUndoRedoEnabled(undo);
    at_ = static_cast<qsizetype>(end);
    if (at_ < text_.size()) return false;
    memo.moveCursor(QTextCursor::Start);
    memo.blockSignals(signalsWereBlocked_);
    started_ = false;
    emit memo.textChanged();
    return true;
}

}  // namespace marvessa
