#include "app/tabs/PinyinTab.h"

#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QUrl>

#include "app/ControlText.h"
#include "app/Dialogs.h"
#include "common/Errors.h"
#include "common/Utf8.h"
#include "ui_PinyinTab.h"

namespace marvessa {

PinyinTab::PinyinTab(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::PinyinTab>()), m_dialogs(dialogs) {
    m_ui->setupUi(this);
    // Designer files drop a text that is only a space; the default comes from the options.
    WriteText(*m_ui->Edit_PinyinSeparator, PinyinOptions{}.separator);
    connect(m_ui->Button_PinyinConvert, &QPushButton::clicked, this, [this] { convert(); });
    connect(m_ui->Button_PinyinDictionary, &QPushButton::clicked, this,
            [this] { chooseDictionary(); });
    connect(m_ui->Text_PinyinOutput, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { offerReadings(link); });
}

PinyinTab::~PinyinTab() = default;

PinyinOptions PinyinTab::readOptions() const {
    static constexpr ToneStyle kTones[] = {ToneStyle::Marks, ToneStyle::Numbers, ToneStyle::None};
    static constexpr SyllablePart kParts[] = {SyllablePart::Full, SyllablePart::Initials,
                                              SyllablePart::Finals, SyllablePart::Zhuyin};
    static constexpr UmlautStyle kUmlauts[] = {UmlautStyle::Umlaut, UmlautStyle::V,
                                               UmlautStyle::UColon};
    PinyinOptions options;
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
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw OperationError(u"Cannot open the user dictionary " + path.toStdU16String());
        const QByteArray bytes = file.readAll();
        options.user = PinyinUserDictionary::Parse(
            DecodeUtf8({bytes.constData(), static_cast<size_t>(bytes.size())}, Utf8Policy::Strict),
            BuiltInReadingDictionary());
    }
    return options;
}

void PinyinTab::convert() {
    try {
        m_converter = std::make_unique<PinyinConverter>(BuiltInReadingDictionary(), readOptions());
        m_output.clear();
        m_spans.clear();
        m_converter->convert(ReadText(*m_ui->Memo_PinyinInput), m_output, m_spans);
        showOutput();
    } catch (const OperationError& error) {
        m_dialogs.showError(ErrorBoxText(ToQString(error.message())));
    }
}

// The output as HTML: each close call a link "#N" to its span, marked.
void PinyinTab::showOutput() {
    QString html = QStringLiteral("<html><body style=\"white-space: pre-wrap\">");
    size_t at = 0;
    for (size_t i = 0; i < m_spans.size(); ++i) {
        const ReadingSpan& span = m_spans[i];
        if (!span.closeCall) continue;
        html += ToQString(std::u16string_view(m_output).substr(at, span.outputBegin - at)).toHtmlEscaped();
        html += QStringLiteral("<a href=\"#%1\" style=\"color:#b03000\">").arg(i);
        html += ToQString(std::u16string_view(m_output).substr(
                              span.outputBegin, span.outputEnd - span.outputBegin))
                    .toHtmlEscaped();
        html += QStringLiteral("</a>");
        at = span.outputEnd;
    }
    html += ToQString(std::u16string_view(m_output).substr(at)).toHtmlEscaped();
    html += QStringLiteral("</body></html>");
    m_ui->Text_PinyinOutput->setHtml(html);
}

QStringList PinyinTab::alternativesOf(int span) const {
    QStringList readings;
    if (!m_converter || span < 0 || static_cast<size_t>(span) >= m_spans.size()) return readings;
    const ReadingSpan& s = m_spans[static_cast<size_t>(span)];
    for (SyllableId id : s.offered) {
        const QString written = ToQString(m_converter->written(id));
        if (!readings.contains(written)) readings.append(written);
    }
    return readings;
}

void PinyinTab::chooseReading(int span, const QString& reading) {
    if (span < 0 || static_cast<size_t>(span) >= m_spans.size()) return;
    ReadingSpan& chosen = m_spans[static_cast<size_t>(span)];
    const std::u16string text = reading.toStdU16String();
    const size_t oldLength = chosen.outputEnd - chosen.outputBegin;
    m_output.replace(chosen.outputBegin, oldLength, text);
    chosen.outputEnd = chosen.outputBegin + text.size();
    // The spans after it move by the difference.
    for (size_t i = static_cast<size_t>(span) + 1; i < m_spans.size(); ++i) {
        m_spans[i].outputBegin = m_spans[i].outputBegin - oldLength + text.size();
        m_spans[i].outputEnd = m_spans[i].outputEnd - oldLength + text.size();
    }
    showOutput();
}

void PinyinTab::offerReadings(const QUrl& link) {
    bool ok = false;
    const int span = link.fragment().toInt(&ok);
    if (!ok) return;
    QMenu menu(this);
    for (const QString& reading : alternativesOf(span))
        menu.addAction(reading, this, [this, span, reading] { chooseReading(span, reading); });
    menu.exec(QCursor::pos());
}

void PinyinTab::chooseDictionary() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("用户词典"), QString(),
                                                      QStringLiteral("文本文件 (*.txt);;所有文件 (*)"));
    if (!path.isEmpty()) m_ui->Edit_PinyinDictionary->setText(path);
}

}  // namespace marvessa
