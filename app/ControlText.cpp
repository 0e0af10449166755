#include "app/ControlText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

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
    const QString stored = ToQString(BeforeFirstNul(text));
    if (stored == edit.text()) return;
    edit.setText(stored);
}

}  // namespace marvessa
