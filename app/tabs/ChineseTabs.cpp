// Handlers of the tabs "汉字简繁转换", "文本反转", "字母大小转换" and "汉字转拼音".
#include "app/ControlText.h"
#include "app/MainWindow.h"
#include "operations/Operations.h"
#include "ui_MainWindow.h"

namespace marvessa {

// Memo_J and Memo_F are each other's source and target, so each direction replaces whatever was
// typed in the other memo. The argument is computed before WriteText is entered: if RunOperation
// throws, the target keeps its text.
void MainWindow::convertToTraditional() {
    runHandler([this] {
        WriteText(*m_ui->Memo_F, RunOperation(operations::kToTraditional, ReadText(*m_ui->Memo_J)));
    });
}

void MainWindow::convertToSimplified() {
    runHandler([this] {
        WriteText(*m_ui->Memo_J, RunOperation(operations::kToSimplified, ReadText(*m_ui->Memo_F)));
    });
}

// Both directions run the same operation, kReverse; only the memos swap roles between this handler
// and reverseLowerText.
void MainWindow::reverseUpperText() {
    runHandler([this] {
        WriteText(*m_ui->Memo2_txtfanzhuan,
                  RunOperation(operations::kReverse, ReadText(*m_ui->Memo1_txtfanzhuan)));
    });
}

void MainWindow::reverseLowerText() {
    runHandler([this] {
        WriteText(*m_ui->Memo1_txtfanzhuan,
                  RunOperation(operations::kReverse, ReadText(*m_ui->Memo2_txtfanzhuan)));
    });
}

// Lowering runs from the top memo into the bottom one, raising the other way.
void MainWindow::lowerCase() {
    runHandler([this] {
        WriteText(*m_ui->Memo2_ZiMu,
                  RunOperation(operations::kLowerCase, ReadText(*m_ui->Memo1_ZiMu)));
    });
}

void MainWindow::upperCase() {
    runHandler([this] {
        WriteText(*m_ui->Memo1_ZiMu,
                  RunOperation(operations::kUpperCase, ReadText(*m_ui->Memo2_ZiMu)));
    });
}

// The three pinyin handlers share Memo1_py as source and Memo2_py as target, so the last one to
// succeed decides what stands there.
void MainWindow::pinyinInitials() {
    runHandler([this] {
        WriteText(*m_ui->Memo2_py,
                  RunOperation(operations::kPinyinInitials, ReadText(*m_ui->Memo1_py)));
    });
}

void MainWindow::pinyinInitialsLower() {
    runHandler([this] {
        WriteText(*m_ui->Memo2_py,
                  RunOperation(operations::kPinyinInitialsLower, ReadText(*m_ui->Memo1_py)));
    });
}

void MainWindow::fullPinyin() {
    runHandler([this] {
        // Emptied first so that an error leaves no earlier result standing; the two handlers for
        // initials skip this and keep the old text on an error.
        WriteText(*m_ui->Memo2_py, u"");
        WriteText(*m_ui->Memo2_py,
                  RunOperation(operations::kFullPinyin, ReadText(*m_ui->Memo1_py)));
    });
}

}  // namespace marvessa
