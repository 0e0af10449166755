/*
 * Changes the case of letters between two boxes, each button starting one operation through the
 * context's startOperation. The constructor must set up the form before it declares the boxes'
 * roles and connects the buttons.
 */
#include "app/tabs/LetterCaseTab.h"

#include "app/MemoRoles.h"
#include "operations/Operations.h"
#include "ui_LetterCaseTab.h"

namespace marvessa {

LetterCaseTab::LetterCaseTab(TabContext context, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::LetterCaseTab>()), m_context(std::move(context)) {
    m_ui->setupUi(this);
    // Each box is the source of one direction and the target of the other, hence both roles.
    DeclareRole(*m_ui->Memo1_ZiMu, MemoRole::InputAndOutput);
    DeclareRole(*m_ui->Memo2_ZiMu, MemoRole::InputAndOutput);
    connect(m_ui->Button14, &QAbstractButton::clicked, this, &LetterCaseTab::lowerCase);
    connect(m_ui->Button15, &QAbstractButton::clicked, this, &LetterCaseTab::upperCase);
}

LetterCaseTab::~LetterCaseTab() = default;

void LetterCaseTab::lowerCase() {
    m_context.startOperation(*m_ui->Button14, operations::kLowerCase, *m_ui->Memo1_ZiMu,
                             *m_ui->Memo2_ZiMu);
}

// The boxes are swapped against lowerCase, so raising overwrites lowerCase's input.
void LetterCaseTab::upperCase() {
    m_context.startOperation(*m_ui->Button15, operations::kUpperCase, *m_ui->Memo2_ZiMu,
                             *m_ui->Memo1_ZiMu);
}

}  // namespace marvessa
