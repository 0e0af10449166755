// Handlers of the tabs "DES文本加密解密" and "AES文本加密解密".
#include "app/ControlText.h"
#include "app/Unit1.h"
#include "ciphers/AesTextOperations.h"
#include "ciphers/Unit_DESCrypt.h"
#include "ui_Unit1.h"

namespace marvessa {

void TForm1::Button3Click() {
    runHandler([this] {
        WriteText(*m_ui->Memo_D_DES, u"");
        WriteText(*m_ui->Memo_D_DES,
                  DesEncryptText(ReadText(*m_ui->Memo_E_DES), ReadText(*m_ui->Edit_DES)));
    });
}

void TForm1::Button4Click() {
    runHandler([this] {
        WriteText(*m_ui->Memo_E_DES, u"");
        WriteText(*m_ui->Memo_E_DES,
                  DesDecryptText(ReadText(*m_ui->Memo_D_DES), ReadText(*m_ui->Edit_DES)));
    });
}

// The tab always uses a 128-bit key and LF line breaks on the plaintext side;
// an error leaves both boxes as they were.
void TForm1::Button27Click() {
    runHandler([this] {
        WriteText(*m_ui->Memo2_AES,
                  AesEncryptTextToHex(ReadText(*m_ui->Memo1_AES), ReadText(*m_ui->Edit_AES),
                                      AesKeySize::Key128, true, LineBreakStyle::Lf, false,
                                      LineBreakStyle::CrLf));
    });
}

void TForm1::Button28Click() {
    runHandler([this] {
        WriteText(*m_ui->Memo1_AES,
                  AesDecryptHexToText(ReadText(*m_ui->Memo2_AES), ReadText(*m_ui->Edit_AES),
                                      AesKeySize::Key128, true, LineBreakStyle::Lf, false,
                                      LineBreakStyle::CrLf));
    });
}

}  // namespace marvessa
