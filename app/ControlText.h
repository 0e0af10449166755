#pragma once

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

}  // namespace marvessa
