#include "app/tabs/PhraseConversionTab.h"

#include <QFileDialog>
#include <QTextCursor>

#include "app/BackgroundJobs.h"
#include "app/ControlText.h"
#include "app/PiecewiseOperation.h"
#include "app/PiecewiseWrites.h"
#include "app/tabs/ChangedText.h"
#include "operations/Operations.h"
#include "ui_PhraseConversionTab.h"

namespace marvessa {
namespace {

// Each OpenCC configuration by the scripts it converts between, in the order
// the choices list them.
struct Direction {
    const char* source;
    const char* target;
    std::string_view configuration;
};

constexpr const char* kSimplified = "大陆简体";
constexpr const char* kTaiwan = "台湾正体";
constexpr const char* kTaiwanWords = "台湾正体+台湾用词";
constexpr const char* kHongKong = "香港繁体";
constexpr const char* kTraditional = "繁体(OpenCC 标准)";
constexpr const char* kJapanese = "日本新字体";

constexpr Direction kDirections[] = {
    {kSimplified, kTaiwan, "s2tw"},       {kSimplified, kTaiwanWords, "s2twp"},
    {kSimplified, kHongKong, "s2hk"},     {kSimplified, kTraditional, "s2t"},
    {kTraditional, kSimplified, "t2s"},   {kTraditional, kTaiwan, "t2tw"},
    {kTraditional, kHongKong, "t2hk"},    {kTraditional, kJapanese, "t2jp"},
    {kTaiwan, kSimplified, "tw2s"},       {kTaiwan, kTraditional, "tw2t"},
    {kTaiwanWords, kSimplified, "tw2sp"}, {kHongKong, kSimplified, "hk2s"},
    {kHongKong, kTraditional, "hk2t"},    {kJapanese, kTraditional, "jp2t"},
};

constexpr const char* kSources[] = {kSimplified,  kTraditional, kTaiwan,
                                    kTaiwanWords, kHongKong,    kJapanese};

}  // namespace

PhraseConversionTab::PhraseConversionTab(HandlerRunner run, BackgroundJobs& jobs, QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::PhraseConversionTab>()),
      m_run(std::move(run)),
      m_jobs(jobs) {
    m_ui->setupUi(this);
    for (const char* source : kSources)
        m_ui->Combo_PhraseSource->addItem(QString::fromUtf8(source));
    offerTargets();
    connect(m_ui->Combo_PhraseSource, &QComboBox::currentIndexChanged, this,
            &PhraseConversionTab::offerTargets);
    connect(m_ui->Button_PhraseConvert, &QAbstractButton::clicked, this,
            &PhraseConversionTab::convert);
    connect(m_ui->Button_PhraseDictionary, &QAbstractButton::clicked, this,
            &PhraseConversionTab::chooseDictionary);
}

PhraseConversionTab::~PhraseConversionTab() = default;

// The targets a configuration reaches from the chosen source.
void PhraseConversionTab::offerTargets() {
    const QString source = m_ui->Combo_PhraseSource->currentText();
    QComboBox& targets = *m_ui->Combo_PhraseTarget;
    targets.clear();
    for (const Direction& direction : kDirections)
        if (source == QString::fromUtf8(direction.source))
            targets.addItem(QString::fromUtf8(direction.target));
}

std::string_view PhraseConversionTab::configuration() const {
    const QString source = m_ui->Combo_PhraseSource->currentText();
    const QString target = m_ui->Combo_PhraseTarget->currentText();
    for (const Direction& direction : kDirections)
        if (source == QString::fromUtf8(direction.source) &&
            target == QString::fromUtf8(direction.target))
            return direction.configuration;
    return "s2t";
}

void PhraseConversionTab::chooseDictionary() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("自定义词典"));
    if (!path.isEmpty()) m_ui->Edit_PhraseDictionary->setText(path);
}

// The changes are found on the worker too: they take as long as the
// conversion.
void PhraseConversionTab::convert() {
    m_run([this] {
        OperationOptions options;
        options.phraseConfiguration = std::string(configuration());
        const QString dictionary = m_ui->Edit_PhraseDictionary->text().trimmed();
        if (!dictionary.isEmpty()) options.userDictionary = dictionary.toStdString();
        struct Converted {
            std::u16string output;
            ChangedText changes;
        };
        std::u16string input = ReadText(*m_ui->Memo_PhraseInput);
        const size_t units = input.size();
        m_jobs.start<Converted>(
            m_ui->Button_PhraseConvert, units,
            [input = std::move(input), options = std::move(options)](JobProgress& progress) {
                std::u16string output =
                    RunOperationInPieces(operations::kPhraseConversion, input, options, progress);
                ChangedText changes = FindChanges(input, output);
                return Converted{std::move(output), std::move(changes)};
            },
            [this](Converted converted) {
                QTextCharFormat highlight;
                highlight.setBackground(QColor(255, 230, 110));
                std::vector<MarkedRange> ranges;
                ranges.reserve(converted.changes.ranges.size());
                for (const auto& [start, end] : converted.changes.ranges)
                    ranges.push_back({start, end, highlight});
                const size_t changed = converted.changes.changedUnits;
                return JobOutput{
                    .pieces = WriteRichInPieces(*m_ui->Memo_PhraseOutput, std::move(converted.output),
                                                std::move(ranges)),
                    .afterwards = [this, changed] {
                        m_ui->Label_PhraseChanges->setText(QStringLiteral("改动 %1 个字").arg(changed));
                    }};
            },
            m_run);
    });
}

}  // namespace marvessa
