// Handlers of the tabs "DES文本加密解密" and "AES文本加密解密".
#include "app/ControlText.h"
#include "app/MainWindow.h"
#include "operations/Operations.h"
#include "ui_MainWindow.h"

namespace marvessa {

// The DES buttons clear the result box first, so an error leaves it empty.
void MainWindow::encryptDes() {
    WriteText(*m_ui->Memo_D_DES, u"");
    runOperation(*m_ui->Button3, operations::kDesEncrypt, *m_ui->Memo_E_DES, *m_ui->Memo_D_DES,
                 {.key = ReadText(*m_ui->Edit_DES)});
}

void MainWindow::decryptDes() {
    WriteText(*m_ui->Memo_E_DES, u"");
    runOperation(*m_ui->Button4, operations::kDesDecrypt, *m_ui->Memo_D_DES, *m_ui->Memo_E_DES,
                 {.key = ReadText(*m_ui->Edit_DES)});
}

// The AES tab always uses a 128-bit key; an error leaves both boxes as they were.
void MainWindow::encryptAes() {
    runOperation(*m_ui->Button27, operations::kAesEncrypt, *m_ui->Memo1_AES, *m_ui->Memo2_AES,
                 {.key = ReadText(*m_ui->Edit_AES)});
}

void MainWindow::decryptAes() {
    runOperation(*m_ui->Button28, operations::kAesDecrypt, *m_ui->Memo2_AES, *m_ui->Memo1_AES,
                 {.key = ReadText(*m_ui->Edit_AES)});
}

}  // namespace marvessa
