// Handlers of the tabs "Base64加密解密", "Url编码解码" and "Unicode转换中文".
#include "app/ControlText.h"
#include "app/MainWindow.h"
#include "operations/Operations.h"
#include "ui_MainWindow.h"

namespace marvessa {

// The operation is passed with its own button and two boxes, first the one read and then the one
// written. encodeBase64 reads Memo1_Base64 and writes Memo2_Base64.
void MainWindow::encodeBase64() {
    runOperation(*m_ui->Button23, operations::kBase64Encode, *m_ui->Memo1_Base64, *m_ui->Memo2_Base64);
}

// Same two boxes in reverse order, so a decoded text replaces what stood in the box it could have
// been encoded from.
void MainWindow::decodeBase64() {
    runOperation(*m_ui->Button24, operations::kBase64Decode, *m_ui->Memo2_Base64, *m_ui->Memo1_Base64);
}

void MainWindow::encodeUrl() {
    runOperation(*m_ui->Button7, operations::kUrlEncode, *m_ui->Memo_1_URLEncode, *m_ui->Memo_2_URLEncode);
}

void MainWindow::decodeUrl() {
    runOperation(*m_ui->Button8, operations::kUrlDecode, *m_ui->Memo_2_URLEncode, *m_ui->Memo_1_URLEncode);
}

// Memo1_UnicodeCN holds the plain text and Memo2_UnicodeCN the escapes; unescapeUnicode passes
// them the other way round.
void MainWindow::escapeUnicode() {
    runOperation(*m_ui->Button5, operations::kUnicodeEscape, *m_ui->Memo1_UnicodeCN, *m_ui->Memo2_UnicodeCN);
}

void MainWindow::unescapeUnicode() {
    runOperation(*m_ui->Button10, operations::kUnicodeUnescape, *m_ui->Memo2_UnicodeCN, *m_ui->Memo1_UnicodeCN);
}

}  // namespace marvessa
