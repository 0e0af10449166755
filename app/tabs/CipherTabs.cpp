// Handlers of the tabs "DES文本加密解密" and "AES文本加密解密".
#include "app/ControlText.h"
#include "app/MainWindow.h"
#include "operations/Operations.h"
#include "ui_MainWindow.h"

namespace marvessa {

// The DES buttons clear the result box first, so an error leaves it empty.
void MainWindow::encryptDes() {
    runHandler([this] {
        WriteText(*m_ui->Memo_D_DES, u"");
        WriteText(*m_ui->Memo_D_DES,
                  RunOperation(operations::kDesEncrypt, ReadText(*m_ui->Memo_E_DES),
                               {.key = ReadText(*m_ui->Edit_DES)}));
    });
}

void MainWindow::decryptDes() {
    runHandler([this] {
        WriteText(*m_ui->Memo_E_DES, u"");
        WriteText(*m_ui->Memo_E_DES,
                  RunOperation(operations::kDesDecrypt, ReadText(*m_ui->Memo_D_DES),
                               {.key = ReadText(*m_ui->Edit_DES)}));
    });
}

// The AES tab always uses a 128-bit key; an error leaves both boxes as they were.
void MainWindow::encryptAes() {
    runHandler([this] {
        WriteText(*m_ui->Memo2_AES,
                  RunOperation(operations::kAesEncrypt, ReadText(*m_ui->Memo1_AES),
                               {.key = ReadText(*m_ui->Edit_AES)}));
    });
}

void MainWindow::decryptAes() {
    runHandler([this] {
        WriteText(*m_ui->Memo1_AES,
                  RunOperation(operations::kAesDecrypt, ReadText(*m_ui->Memo2_AES),
                               {.key = ReadText(*m_ui->Edit_AES)}));
    });
}

}  // namespace marvessa
