// Handlers of the tabs "汉字简繁转换", "文本反转", "字母大小转换" and "汉字转拼音".
#include "app/ControlText.h"
#include "app/Unit1.h"
#include "chinese/FullPinyin.h"
#include "chinese/PinyinInitials.h"
#include "chinese/SimplifiedTraditional.h"
#include "text/Reversal.h"
#include "text/AsciiCase.h"
#include "ui_Unit1.h"

namespace marvessa {

void TForm1::Button9Click() {
    runHandler([this] { WriteText(*m_ui->Memo_F, ToTraditional(ReadText(*m_ui->Memo_J))); });
}

void TForm1::Button11Click() {
    runHandler([this] { WriteText(*m_ui->Memo_J, ToSimplified(ReadText(*m_ui->Memo_F))); });
}

void TForm1::Button12Click() {
    runHandler([this] {
        WriteText(*m_ui->Memo2_txtfanzhuan, ReverseText(ReadText(*m_ui->Memo1_txtfanzhuan)));
    });
}

void TForm1::Button13Click() {
    runHandler([this] {
        WriteText(*m_ui->Memo1_txtfanzhuan, ReverseText(ReadText(*m_ui->Memo2_txtfanzhuan)));
    });
}

// Lowering runs from the top memo into the bottom one, raising the other way.
void TForm1::Button14Click() {
    runHandler(
        [this] { WriteText(*m_ui->Memo2_ZiMu, AsciiLowerCase(ReadText(*m_ui->Memo1_ZiMu))); });
}

void TForm1::Button15Click() {
    runHandler(
        [this] { WriteText(*m_ui->Memo1_ZiMu, AsciiUpperCase(ReadText(*m_ui->Memo2_ZiMu))); });
}

void TForm1::Button16Click() {
    runHandler([this] { WriteText(*m_ui->Memo2_py, InitialsByGb2312Range(ReadText(*m_ui->Memo1_py))); });
}

void TForm1::Button17Click() {
    runHandler([this] { WriteText(*m_ui->Memo2_py, InitialsByTable(ReadText(*m_ui->Memo1_py))); });
}

void TForm1::Button26Click() {
    runHandler([this] {
        WriteText(*m_ui->Memo2_py, u"");
        WriteText(*m_ui->Memo2_py, FullPinyinOfText(ReadText(*m_ui->Memo1_py)));
    });
}

}  // namespace marvessa
