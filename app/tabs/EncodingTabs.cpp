// Handlers of the tabs "Base64加密解密", "Url编码解码" and "Unicode转换中文".
#include "app/ControlText.h"
#include "app/Unit1.h"
#include "encodings/Unit_CnBase64.h"
#include "encodings/Unit_URLEncodeDecode.h"
#include "encodings/Unit_UnicodeToCN.h"
#include "ui_Unit1.h"

namespace marvessa {

void TForm1::Button23Click() {
    runHandler([this] {
        WriteText(*m_ui->Memo2_Base64, Base64EncodeText(ReadText(*m_ui->Memo1_Base64)));
    });
}

void TForm1::Button24Click() {
    runHandler([this] {
        WriteText(*m_ui->Memo1_Base64, Base64DecodeText(ReadText(*m_ui->Memo2_Base64)));
    });
}

void TForm1::Button7Click() {
    runHandler([this] {
        WriteText(*m_ui->Memo_2_URLEncode, UrlEncodeText(ReadText(*m_ui->Memo_1_URLEncode)));
    });
}

void TForm1::Button8Click() {
    runHandler([this] {
        WriteText(*m_ui->Memo_1_URLEncode, UrlDecodeText(ReadText(*m_ui->Memo_2_URLEncode)));
    });
}

void TForm1::Button5Click() {
    runHandler([this] {
        WriteText(*m_ui->Memo2_UnicodeCN,
                  ChineseToUnicodeEscapes(ReadText(*m_ui->Memo1_UnicodeCN)));
    });
}

void TForm1::Button10Click() {
    runHandler([this] {
        WriteText(*m_ui->Memo1_UnicodeCN,
                  UnicodeEscapesToChinese(ReadText(*m_ui->Memo2_UnicodeCN)));
    });
}

}  // namespace marvessa
