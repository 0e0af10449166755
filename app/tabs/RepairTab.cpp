/*
 * Finds possible repairs for garbled text and shows the one selected. repairMojibake() stores the
 * text and fills the list and m_chains in step; selecting a row, by the user or by the code, fires
 * currentItemChanged, and showRepairCandidate() then applies that row's chain to the stored text.
 */
#include "app/tabs/RepairTab.h"

#include <QApplication>
#include <QClipboard>
#include <QTreeWidget>

#include "app/ControlText.h"
#include "app/MemoRoles.h"
#include "operations/Operations.h"
#include "repair/MojibakeRepair.h"
#include "repair/MojibakeRepairTransform.h"
#include "repair/RepairChain.h"
#include "ui_RepairTab.h"

namespace marvessa {
namespace {

// The first line of a candidate, shortened to what the column shows.
QString Preview(std::u16string_view text) {
    // Counted in UTF-16 units. Without a line break find_first_of gives npos, so the minimum is
    // 60. The ellipsis marks anything left out, even just further lines: "ab\r\ncd" is shown as
    // "ab…".
    constexpr size_t kShown = 60;
    const size_t end = std::min(text.find_first_of(u"\r\n"), kShown);
    QString preview = ToQString(text.substr(0, end));
    if (end < text.size()) preview += QStringLiteral("…");
    return preview;
}

}  // namespace

RepairTab::RepairTab(TabContext context, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::RepairTab>()), m_context(std::move(context)) {
    m_ui->setupUi(this);
    DeclareRole(*m_ui->GarbledTextMemo, MemoRole::Input);
    DeclareRole(*m_ui->RepairedTextMemo, MemoRole::Output);
    // The chain in words needs room; the score does not.
    m_ui->RepairCandidateList->setColumnWidth(0, 300);
    m_ui->RepairCandidateList->setColumnWidth(1, 50);
    connect(m_ui->RepairButton, &QAbstractButton::clicked, this, &RepairTab::repairMojibake);
    connect(m_ui->CopyRepairedTextButton, &QAbstractButton::clicked, this,
            &RepairTab::copyRepairedText);
    connect(m_ui->RepairCandidateList, &QTreeWidget::currentItemChanged, this,
            &RepairTab::showRepairCandidate);
}

RepairTab::~RepairTab() = default;

// Lists every reading of the text, best first, and selects the best.
void RepairTab::repairMojibake() {
    m_context.run([this] {
        QTreeWidget& list = *m_ui->RepairCandidateList;
        list.clear();
        WriteText(*m_ui->RepairedTextMemo, u"");
        m_chains.clear();
        // Kept as a copy so that later selections still apply to the text the candidates were
        // found for, even if the memo has been edited since.
        m_garbledText = ReadText(*m_ui->GarbledTextMemo);
        // A long text is judged by its beginning, as on the command line.
        const DecidingPart part = PartThatDecides(m_garbledText);
        for (const RepairCandidate& candidate :
             FindRecoverableRepairs(part.text, part.extent).candidates) {
            auto* item = new QTreeWidgetItem(&list);
            item->setText(0, ToQString(RepairChainWords(candidate.chain)));
            item->setText(1, ToQString(RepairScoreText(candidate.score)));
            item->setText(2, Preview(candidate.text));
            const QString id = QString::fromStdString(RepairChainId(candidate.chain));
            // The index is taken before the push_back below, so the first row stores 0 and points
            // at m_chains[0].
            item->setData(0, Qt::UserRole, static_cast<qulonglong>(m_chains.size()));
            item->setToolTip(0, id);
            m_chains.push_back(candidate.chain);
        }
        // Fires showRepairCandidate(), which fills the output memo. With no candidates
        // topLevelItem(0) is null, nothing is selected and the memo stays empty.
        list.setCurrentItem(list.topLevelItem(0));
    });
}

// The whole text read through the selected candidate's chain.
void RepairTab::showRepairCandidate() {
    m_context.run([this] {
        const QTreeWidgetItem* item = m_ui->RepairCandidateList->currentItem();
        // Clearing the list also changes the current item, to none.
        if (item == nullptr) return;
        const auto index = static_cast<size_t>(item->data(0, Qt::UserRole).toULongLong());
        if (index >= m_chains.size()) return;
        OperationOptions options;
        // The candidate's own text may cover only the deciding part, so the chain is run again
        // over the whole text.
        options.repair = {RepairMode::UndoChain, m_chains[index]};
        WriteText(*m_ui->RepairedTextMemo,
                  RunOperation(operations::kFixMojibake, m_garbledText, options));
    });
}

void RepairTab::copyRepairedText() {
    m_context.run([this] {
        QApplication::clipboard()->setText(ToQString(ReadText(*m_ui->RepairedTextMemo)));
    });
}

}  // namespace marvessa
