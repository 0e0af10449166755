/*
 * Connects the two buttons of the AES page to one operation each. Encrypting reads the first box
 * and writes the second, and decrypting goes back the other way, so a result can be turned back in
 * place. The key is read from the edit at each click.
 */
#include "app/tabs/AesTextTab.h"

#include "app/ControlText.h"
#include "app/MemoRoles.h"
#include "ciphers/AesText.h"
#include "operations/Operations.h"
#include "ui_AesTextTab.h"

namespace marvessa {

AesTextTab::AesTextTab(TabContext context, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::AesTextTab>()), m_context(std::move(context)) {
    m_ui->setupUi(this);
    // Each box is the source of one direction and the target of the other, hence the double role.
    DeclareRole(*m_ui->Memo1_AES, MemoRole::InputAndOutput);
    DeclareRole(*m_ui->Memo2_AES, MemoRole::InputAndOutput);
    m_ui->Edit_AES->setText(ToQString(kAesTabDefaultKey));
    connect(m_ui->Button27, &QAbstractButton::clicked, this, &AesTextTab::encrypt);
    connect(m_ui->Button28, &QAbstractButton::clicked, this, &AesTextTab::decrypt);
}

AesTextTab::~AesTextTab() = default;

void AesTextTab::encrypt() {
    m_context.startOperation(*m_ui->Button27, operations::kAesEncrypt, *m_ui->Memo1_AES,
                             *m_ui->Memo2_AES, {.key = ReadText(*m_ui->Edit_AES)});
}

void AesTextTab::decrypt() {
    m_context.startOperation(*m_ui->Button28, operations::kAesDecrypt, *m_ui->Memo2_AES,
                             *m_ui->Memo1_AES, {.key = ReadText(*m_ui->Edit_AES)});
}

}  // namespace marvessa
