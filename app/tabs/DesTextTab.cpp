/*
 * Connects the two buttons of the DES page to one operation each, running between the same two
 * boxes in opposite directions. Each handler empties its target, then calls startOperation with
 * the key as it stands in the edit.
 */
#include "app/tabs/DesTextTab.h"

#include "app/ControlText.h"
#include "app/MemoRoles.h"
#include "ciphers/DesText.h"
#include "operations/Operations.h"
#include "ui_DesTextTab.h"

namespace marvessa {

DesTextTab::DesTextTab(TabContext context, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::DesTextTab>()), m_context(std::move(context)) {
    m_ui->setupUi(this);
    DeclareRole(*m_ui->Memo_E_DES, MemoRole::InputAndOutput);
    DeclareRole(*m_ui->Memo_D_DES, MemoRole::InputAndOutput);
    m_ui->Edit_DES->setText(ToQString(kDesTabDefaultKey));
    connect(m_ui->Button3, &QAbstractButton::clicked, this, &DesTextTab::encrypt);
    connect(m_ui->Button4, &QAbstractButton::clicked, this, &DesTextTab::decrypt);
}

DesTextTab::~DesTextTab() = default;

void DesTextTab::encrypt() {
    // Only the target may be cleared here: the source box is handed over in the next statement and
    // must still hold its text.
    WriteText(*m_ui->Memo_D_DES, u"");
    m_context.startOperation(*m_ui->Button3, operations::kDesEncrypt, *m_ui->Memo_E_DES,
                             *m_ui->Memo_D_DES, {.key = ReadText(*m_ui->Edit_DES)});
}

void DesTextTab::decrypt() {
    // The box emptied here is the one encrypt reads, so a failed decryption also costs the plain
    // text that stood there.
    WriteText(*m_ui->Memo_E_DES, u"");
    m_context.startOperation(*m_ui->Button4, operations::kDesDecrypt, *m_ui->Memo_D_DES,
                             *m_ui->Memo_E_DES, {.key = ReadText(*m_ui->Edit_DES)});
}

}  // namespace marvessa
