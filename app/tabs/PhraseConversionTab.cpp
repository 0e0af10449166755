/*
 * Converts Chinese text by phrase and marks what changed. The source and target lists are filled
 * from PhraseDirections(), and configuration() turns the two chosen names back into the
 * configuration that convert() hands to the operation. convert() reads the controls on the
 * window's thread, does the conversion and the comparison in a job, and then writes the output in
 * pieces with the changes highlighted. The count of changes is shown after the text.
 */
#include "app/tabs/PhraseConversionTab.h"

#include <QTextCursor>

#include <algorithm>
#include <vector>

#include "app/BackgroundJobs.h"
#include "app/ControlText.h"
#include "app/Dialogs.h"
#include "app/MemoRoles.h"
#include "app/PiecewiseOperation.h"
#include "app/PiecewiseWrites.h"
#include "app/tabs/ChangedText.h"
#include "chinese/PhraseConfiguration.h"
#include "operations/Operations.h"
#include "ui_PhraseConversionTab.h"

namespace marvessa {
namespace {

// The sources in the order the directions first name them.
std::vector<std::string_view> Sources() {
    // A source with several targets occurs in several directions but is listed once. The linear
    // search keeps the order, which a set would lose.
    std::vector<std::string_view> sources;
    for (const PhraseDirection& direction : PhraseDirections())
        if (std::find(sources.begin(), sources.end(), direction.source) == sources.end())
            sources.push_back(direction.source);
    return sources;
}

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

PhraseConversionTab::PhraseConversionTab(TabContext context, QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::PhraseConversionTab>()),
      m_dialogs(context.dialogs),
      m_run(std::move(context.run)),
      m_jobs(context.jobs) {
    m_ui->setupUi(this);
    DeclareRole(*m_ui->Memo_PhraseInput, MemoRole::Input);
    DeclareRole(*m_ui->Memo_PhraseOutput, MemoRole::Output);
    for (const std::string_view source : Sources()) m_ui->Combo_PhraseSource->addItem(Text(source));
    // Called by hand because the signal is connected only below: adding the first source already
    // changed the current index, with nobody listening.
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
    // Old targets go first, so the list never mixes two sources; the first target added then
    // becomes the current one.
    targets.clear();
    for (const PhraseDirection& direction : PhraseDirections())
        if (source == Text(direction.source)) targets.addItem(Text(direction.target));
}

std::string_view PhraseConversionTab::configuration() const {
    const QString source = m_ui->Combo_PhraseSource->currentText();
    const QString target = m_ui->Combo_PhraseTarget->currentText();
    // Matches on the names shown in the boxes, the same strings that offerTargets put there, so
    // the two must build them alike.
    for (const PhraseDirection& direction : PhraseDirections())
        if (source == Text(direction.source) && target == Text(direction.target)) return direction.configuration;
    // Reached when the names match no direction, for example with nothing selected.
    return "s2t";
}

void PhraseConversionTab::chooseDictionary() {
    const QStringList paths = m_dialogs.chooseFilesToOpen(this, QStringLiteral("自定义词典"), false, QString());
    // An empty list leaves the path that was there.
    if (!paths.isEmpty()) m_ui->Edit_PhraseDictionary->setText(paths.first());
}

// The changes are found on the worker too: they take as long as the
// conversion.
void PhraseConversionTab::convert() {
    m_run([this] {
        OperationOptions options;
        options.phraseConfiguration = std::string(configuration());
        const QString dictionary = m_ui->Edit_PhraseDictionary->text().trimmed();
        // A field with only spaces counts as no dictionary, since the text is trimmed first.
        if (!dictionary.isEmpty()) options.userDictionary = dictionary.toStdString();
        // Carries both results from the worker to the window's thread in one value.
        struct Converted {
            std::u16string output;
            ChangedText changes;
        };
        std::u16string input = ReadText(*m_ui->Memo_PhraseInput);
        // Taken before the input is moved into the worker's closure; the order in which call
        // arguments are evaluated is not fixed, so input.size() must not stand beside the move.
        const size_t units = input.size();
        m_jobs.start<Converted>(
            m_ui->Button_PhraseConvert, units,
            [input = std::move(input), options = std::move(options)](JobProgress& progress) {
                std::u16string output =
                    RunOperationInPieces(operations::kPhraseConversion, input, options, progress);
                // Compares against the untouched input, so the conversion must not consume it.
                // Output and changes are moved out only after this.
                ChangedText changes = FindChanges(input, output);
                return Converted{std::move(output), std::move(changes)};
            },
            [this](Converted converted) {
                QTextCharFormat highlight;
                highlight.setBackground(QColor(255, 230, 110));
                std::vector<MarkedRange> ranges;
                ranges.reserve(converted.changes.ranges.size());
                // Each range is given in positions of the output and gets the same highlight
                // format.
                for (const auto& [start, end] : converted.changes.ranges)
                    ranges.push_back({start, end, highlight});
                // Copied out because the label is set later, when this function's converted no
                // longer exists.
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
