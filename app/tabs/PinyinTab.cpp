/*
 * Converts text to pinyin and lets the user correct doubtful readings by hand. convert() reads the
 * options, runs a PinyinConverter in a job and writes the output with a link on each close call.
 * Once that is shown, the converter, the output and the spans are kept in the tab. A click on a
 * link goes through offerReadings and alternativesOf to chooseReading, which edits the kept
 * output, moves the later spans and writes everything again. Those three members must therefore
 * come from the same conversion.
 */
#include "app/tabs/PinyinTab.h"

#include <QMenu>
#include <QUrl>

#include "app/BackgroundJobs.h"
#include "app/ControlText.h"
#include "app/MemoRoles.h"
#include "app/PiecewiseWrites.h"
#include "app/Dialogs.h"
#include "chinese/UserDictionary.h"
#include "common/Utf8.h"
#include "ui_PinyinTab.h"

namespace marvessa {
namespace {

// Each close call a link "#N" to its span, marked.
std::vector<MarkedRange> LinksOf(const std::vector<ReadingSpan>& spans) {
    // One format is reused for all links; only its target changes before it is copied into a
    // range.
    QTextCharFormat link;
    link.setAnchor(true);
    link.setForeground(QColor(0xb0, 0x30, 0x00));
    link.setFontUnderline(true);
    std::vector<MarkedRange> ranges;
    for (size_t i = 0; i < spans.size(); ++i) {
        if (!spans[i].closeCall) continue;
        // N is the index among all spans, not among the links: if only the third span is a close
        // call, its link is "#2". offerReadings uses the number as an index into m_spans.
        link.setAnchorHref(QStringLiteral("#%1").arg(i));
        ranges.push_back({spans[i].outputBegin, spans[i].outputEnd, link});
    }
    return ranges;
}

}  // namespace

PinyinTab::PinyinTab(TabContext context, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::PinyinTab>()), m_dialogs(context.dialogs), m_run(std::move(context.run)),
      m_jobs(context.jobs) {
    m_ui->setupUi(this);
    DeclareRole(*m_ui->Memo_PinyinInput, MemoRole::Input);
    DeclareRole(*m_ui->Text_PinyinOutput, MemoRole::Output);
    // Designer files drop a text that is only a space; the default comes from the options.
    WriteText(*m_ui->Edit_PinyinSeparator, PinyinOptions{}.separator);
    connect(m_ui->Button_PinyinConvert, &QPushButton::clicked, this, [this] { convert(); });
    connect(m_ui->Button_PinyinDictionary, &QPushButton::clicked, this,
            [this] { chooseDictionary(); });
    connect(m_ui->Text_PinyinOutput, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { offerReadings(link); });
}

PinyinTab::~PinyinTab() = default;

// Gathers the options on the window's thread. The user dictionary is read afresh from disk each
// time, so an edited file takes effect at the next conversion; an error in reading it leaves this
// function as an exception.
PinyinOptions PinyinTab::readOptions() const {
    // The entries of these three tables must stand in the order of the items in their boxes, as
    // the box's index picks the entry.
    static constexpr ToneStyle kTones[] = {ToneStyle::Marks, ToneStyle::Numbers, ToneStyle::None};
    static constexpr SyllablePart kParts[] = {SyllablePart::Full, SyllablePart::Initials,
                                              SyllablePart::Finals, SyllablePart::Zhuyin};
    static constexpr UmlautStyle kUmlauts[] = {UmlautStyle::Umlaut, UmlautStyle::V,
                                               UmlautStyle::UColon};
    PinyinOptions options;
    // A box without a selection has index -1; max turns that into 0, the first entry, and avoids
    // reading before the table.
    options.style.tone = kTones[std::max(0, m_ui->Combo_PinyinTone->currentIndex())];
    options.style.part = kParts[std::max(0, m_ui->Combo_PinyinStyle->currentIndex())];
    options.style.umlaut = kUmlauts[std::max(0, m_ui->Combo_PinyinUmlaut->currentIndex())];
    options.separator = ReadText(*m_ui->Edit_PinyinSeparator);
    options.annotate = m_ui->Check_PinyinAnnotate->isChecked();
    options.heteronyms = m_ui->Check_PinyinHeteronyms->isChecked();
    options.toneChange = m_ui->Check_PinyinToneChange->isChecked();
    options.surname = m_ui->Check_PinyinSurname->isChecked();
    const QString path = m_ui->Edit_PinyinDictionary->text();
    if (!path.isEmpty()) {
        // Read as the command line reads it: a regular file of bounded size,
        // never a named pipe waited on, in UTF-8.
        std::u16string text;
        // Puts the path in front of the message of an error in reading, so the user sees which
        // file it was.
        WithErrorContext(u"无法读取用户词典 " + path.toStdU16String() + u"：",
                         [&] { text = ReadUserDictionaryText(path.toStdString()); });
        options.user = PinyinUserDictionary::Parse(text, BuiltInReadingDictionary());
    }
    return options;
}

// The converter and its output go to the tab only once they are shown, so a
// cancelled conversion leaves the links of the last one working.
void PinyinTab::convert() {
    struct Converted {
        std::unique_ptr<PinyinConverter> converter;
        std::u16string output;
        std::vector<ReadingSpan> spans;
    };
    // readOptions() runs within this call and not on the worker, so it may read the widgets, and
    // its errors reach the error box before any job starts.
    m_run([&] {
        std::u16string input = ReadText(*m_ui->Memo_PinyinInput);
        const size_t units = input.size();
        m_jobs.start<Converted>(
            m_ui->Button_PinyinConvert, units,
            [input = std::move(input), options = readOptions()](JobProgress& progress) {
                Converted converted;
                converted.converter = std::make_unique<PinyinConverter>(BuiltInReadingDictionary(), options);
                // Whole lines at a time, so that the job can say how far it
                // is and stop; a line break ends a sentence.
                constexpr size_t kPiece = size_t{1} << 15;
                // A piece runs to the first line break at or after 32768 units, or to the end.
                // With 40000 units and a break at 32770, the first piece ends at 32771 and
                // progress is 819; the second search starts at 40000, finds nothing and takes the
                // rest. A single long line is one piece. Empty input skips the loop, so the
                // division below never meets a zero.
                for (size_t at = 0; at < input.size();) {
                    size_t end = input.find(u'\n', std::min(input.size(), at + kPiece));
                    end = end == std::u16string::npos ? input.size() : end + 1;
                    // The same output and spans are passed for each piece, so the results of all
                    // pieces end up together.
                    converted.converter->convert(std::u16string_view(input).substr(at, end - at),
                                                 converted.output, converted.spans);
                    at = end;
                    progress.permille = static_cast<int>(at * 1000 / input.size());
                    // Tested between pieces only, so a cancel waits for the piece in work.
                    if (progress.cancelled) throw JobCancelled();
                }
                return converted;
            },
            [this](Converted converted) {
                // Shared because both the writing and the later step need it, and because a
                // closure holding the unique_ptr itself could not be copied.
                auto state = std::make_shared<Converted>(std::move(converted));
                JobOutput output;
                // The output is not moved from here, since afterwards still hands it to the tab.
                output.pieces = WriteRichInPieces(*m_ui->Text_PinyinOutput, state->output, LinksOf(state->spans));
                output.afterwards = [this, state] {
                    m_converter = std::move(state->converter);
                    m_output = std::move(state->output);
                    m_spans = std::move(state->spans);
                };
                return output;
            },
            m_run);
    });
}

// After a reading is chosen: short work, or the user would not be choosing
// by hand.
void PinyinTab::showOutput() {
    const std::unique_ptr<PiecewiseWrite> pieces =
        WriteRichInPieces(*m_ui->Text_PinyinOutput, m_output, LinksOf(m_spans));
    // writeNext says when it is done, so this writes all pieces in one go and the window waits.
    while (!pieces->writeNext()) {
    }
}

QStringList PinyinTab::alternativesOf(int span) const {
    QStringList readings;
    // Before the first conversion there is no converter, and a span number out of range has no
    // readings; both give an empty list.
    if (!m_converter || span < 0 || static_cast<size_t>(span) >= m_spans.size()) return readings;
    const ReadingSpan& s = m_spans[static_cast<size_t>(span)];
    for (SyllableId id : s.offered) {
        const QString written = ToQString(m_converter->written(id));
        // Different syllables can be written alike in the chosen style; each spelling is offered
        // once, in the order of s.offered.
        if (!readings.contains(written)) readings.append(written);
    }
    return readings;
}

void PinyinTab::chooseReading(int span, const QString& reading) {
    if (span < 0 || static_cast<size_t>(span) >= m_spans.size()) return;
    ReadingSpan& chosen = m_spans[static_cast<size_t>(span)];
    const std::u16string text = reading.toStdU16String();
    // Taken before outputEnd changes, as the shift of the later spans needs the old length.
    const size_t oldLength = chosen.outputEnd - chosen.outputBegin;
    m_output.replace(chosen.outputBegin, oldLength, text);
    chosen.outputEnd = chosen.outputBegin + text.size();
    // The spans after it move by the difference.
    for (size_t i = static_cast<size_t>(span) + 1; i < m_spans.size(); ++i) {
        // For example, a span of 4 units at 0 replaced by 2 units moves a next span from 5..8 to
        // 3..6. Subtracting first does not wrap below zero, because a later span starts no earlier
        // than the old end of the chosen one.
        m_spans[i].outputBegin = m_spans[i].outputBegin - oldLength + text.size();
        m_spans[i].outputEnd = m_spans[i].outputEnd - oldLength + text.size();
    }
    // The chosen span keeps its closeCall mark, so it is still a link and can be changed again.
    showOutput();
}

void PinyinTab::offerReadings(const QUrl& link) {
    bool ok = false;
    // The fragment is the part after "#", so "#12" gives 12. A link without a number there is
    // ignored.
    const int span = link.fragment().toInt(&ok);
    if (!ok) return;
    QMenu menu(this);
    for (const QString& reading : alternativesOf(span))
        menu.addAction(reading, this, [this, span, reading] { chooseReading(span, reading); });
    // Waits until the menu closes, so the menu can live on the stack. Closing it without a choice
    // changes nothing.
    menu.exec(QCursor::pos());
}

void PinyinTab::chooseDictionary() {
    const QStringList paths =
        m_dialogs.chooseFilesToOpen(this, QStringLiteral("用户词典"), false, kTextFileFirst.toString());
    // Only the path is stored; the file is read when convert() calls readOptions(). An empty list
    // keeps the earlier path.
    if (!paths.isEmpty()) m_ui->Edit_PinyinDictionary->setText(paths.first());
}

}  // namespace marvessa
