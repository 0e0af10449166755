// Handlers of the tabs "汉字简繁转换", "文本反转", "字母大小转换" and "汉字转拼音".
#include "app/ControlText.h"
#include "app/MainWindow.h"
#include "operations/Operations.h"
#include "ui_MainWindow.h"

namespace marvessa {

void MainWindow::convertToTraditional() {
    runOperation(*m_ui->Button9, operations::kToTraditional, *m_ui->Memo_J, *m_ui->Memo_F);
}

void MainWindow::convertToSimplified() {
    runOperation(*m_ui->Button11, operations::kToSimplified, *m_ui->Memo_F, *m_ui->Memo_J);
}

void MainWindow::reverseUpperText() {
    runOperation(*m_ui->Button12, operations::kReverse, *m_ui->Memo1_txtfanzhuan, *m_ui->Memo2_txtfanzhuan);
}

void MainWindow::reverseLowerText() {
    runOperation(*m_ui->Button13, operations::kReverse, *m_ui->Memo2_txtfanzhuan, *m_ui->Memo1_txtfanzhuan);
}

// Lowering runs from the top memo into the bottom one, raising the other way.
void MainWindow::lowerCase() {
    runOperation(*m_ui->Button14, operations::kLowerCase, *m_ui->Memo1_ZiMu, *m_ui->Memo2_ZiMu);
}

void MainWindow::upperCase() {
    runOperation(*m_ui->Button15, operations::kUpperCase, *m_ui->Memo2_ZiMu, *m_ui->Memo1_ZiMu);
}

void MainWindow::pinyinInitials() {
    runOperation(*m_ui->Button16, operations::kPinyinInitials, *m_ui->Memo1_py, *m_ui->Memo2_py);
}

void MainWindow::pinyinInitialsLower() {
    runOperation(*m_ui->Button17, operations::kPinyinInitialsLower, *m_ui->Memo1_py, *m_ui->Memo2_py);
}

// The output box is emptied first, so an error leaves it empty.
void MainWindow::fullPinyin() {
    WriteText(*m_ui->Memo2_py, u"");
    runOperation(*m_ui->Button26, operations::kFullPinyin, *m_ui->Memo1_py, *m_ui->Memo2_py);
}

}  // namespace marvessa
