/*
 * Reverses the text of one memo into the other, with one button for each direction; both slots
 * pass their button, source and target to startOperation.
 */
#include "app/tabs/ReversalTab.h"

#include "app/MemoRoles.h"
#include "operations/Operations.h"
#include "ui_ReversalTab.h"

namespace marvessa {

ReversalTab::ReversalTab(TabContext context, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::ReversalTab>()), m_context(std::move(context)) {
    m_ui->setupUi(this);
    // Each memo is the source for one button and the target for the other, so both are declared as
    // input and output.
    DeclareRole(*m_ui->Memo1_txtfanzhuan, MemoRole::InputAndOutput);
    DeclareRole(*m_ui->Memo2_txtfanzhuan, MemoRole::InputAndOutput);
    connect(m_ui->Button12, &QAbstractButton::clicked, this, &ReversalTab::reverseUpper);
    connect(m_ui->Button13, &QAbstractButton::clicked, this, &ReversalTab::reverseLower);
}

ReversalTab::~ReversalTab() = default;

void ReversalTab::reverseUpper() {
    m_context.startOperation(*m_ui->Button12, operations::kReverse, *m_ui->Memo1_txtfanzhuan,
                             *m_ui->Memo2_txtfanzhuan);
}

// Mirrors reverseUpper() with the memos swapped, so its result replaces the text in
// Memo1_txtfanzhuan.
void ReversalTab::reverseLower() {
    m_context.startOperation(*m_ui->Button13, operations::kReverse, *m_ui->Memo2_txtfanzhuan,
                             *m_ui->Memo1_txtfanzhuan);
}

}  // namespace marvessa
