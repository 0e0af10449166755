// Handlers of the tabs "Base64加密解密", "Url编码解码" and "Unicode转换中文".
#include "app/ControlText.h"
#include "app/MainWindow.h"
#include "operations/Operations.h"
#include "ui_MainWindow.h"

namespace marvessa {

// Plain text stands in Memo1_Base64 and encoded text in Memo2_Base64. Each direction overwrites
// the memo the other one reads, so decoding after encoding replaces the original input with what
// was decoded.
void MainWindow::encodeBase64() {
    runHandler([this] {
        WriteText(*m_ui->Memo2_Base64,
                  RunOperation(operations::kBase64Encode, ReadText(*m_ui->Memo1_Base64)));
    });
}

void MainWindow::decodeBase64() {
    runHandler([this] {
        WriteText(*m_ui->Memo1_Base64,
                  RunOperation(operations::kBase64Decode, ReadText(*m_ui->Memo2_Base64)));
    });
}

void MainWindow::encodeUrl() {
    runHandler([this] {
        WriteText(*m_ui->Memo_2_URLEncode,
                  RunOperation(operations::kUrlEncode, ReadText(*m_ui->Memo_1_URLEncode)));
    });
}

// Writes back into the memo encodeUrl reads from. Should the operation throw, WriteText is not
// reached and that memo keeps its text.
void MainWindow::decodeUrl() {
    runHandler([this] {
        WriteText(*m_ui->Memo_1_URLEncode,
                  RunOperation(operations::kUrlDecode, ReadText(*m_ui->Memo_2_URLEncode)));
    });
}

void MainWindow::escapeUnicode() {
    runHandler([this] {
        WriteText(*m_ui->Memo2_UnicodeCN,
                  RunOperation(operations::kUnicodeEscape, ReadText(*m_ui->Memo1_UnicodeCN)));
    });
}

// Takes its input from the memo escapeUnicode fills, or from text typed there; the same memo is
// left unchanged, since only Memo1_UnicodeCN is written.
void MainWindow::unescapeUnicode() {
    runHandler([this] {
        WriteText(*m_ui->Memo1_UnicodeCN,
                  RunOperation(operations::kUnicodeUnescape, ReadText(*m_ui->Memo2_UnicodeCN)));
    });
}

}  // namespace marvessa
