#pragma once

#include <QPointer>
#include <QString>
#include <string>
#include <string_view>

class QLineEdit;
class QPlainTextEdit;

namespace marvessa {

// QString is UTF-16 like the core's text, so these are plain copies of the
// code units: nothing is normalised, replaced or lost.
QString ToQString(std::u16string_view text);
std::u16string ToU16(const QString& text);

// A memo's text is its lines joined by CR LF, with a break after the last line
// only when the text ends with one.
std::u16string ReadText(const QPlainTextEdit& memo);
std::u16string ReadText(const QLineEdit& edit);

// Writing keeps only the part before the first U+0000. In a memo CR LF, a lone
// CR and a lone LF all become line breaks. A write equal to the current text
// leaves the control alone, so it raises no change signal.
void WriteText(QPlainTextEdit& memo, std::u16string_view text);
void WriteText(QLineEdit& edit, std::u16string_view text);
// The same for a text already in Qt's form, which the edit then shares
// rather than copies: for megabytes of it.
void WriteText(QLineEdit& edit, QString text);

// WriteText for a text too long to go in at once without stopping the
// window: it goes in a piece at a time, each piece ending after a line break
// where there is one, with the window's events handled in between. The memo
// raises its change signal once, when the last piece is in; until then it
// holds the first part of the text, and the caller keeps the user out.
class PiecewiseMemoWriter {
  public:
    PiecewiseMemoWriter(QPlainTextEdit& memo, QString text);
    // Leaves the memo's signals as they were, whether or not all was written.
    ~PiecewiseMemoWriter();
    PiecewiseMemoWriter(const PiecewiseMemoWriter&) = delete;
    PiecewiseMemoWriter& operator=(const PiecewiseMemoWriter&) = delete;

    // Writes the next piece of about `units` code units; true once all is in.
    bool writeNext(qsizetype units);
    qsizetype written() const { return at_; }
    qsizetype size() const { return text_.size(); }

  private:
    QPointer<QPlainTextEdit> memo_;
    QString text_;
    qsizetype at_ = 0;
    bool started_ = false;
    bool signalsWereBlocked_ = false;
};

}  // namespace marvessa
