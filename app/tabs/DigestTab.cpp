// Handlers of the tab "MD5、SHA1加密": every change of the input line
// recomputes the three digests through the hidden buttons' click actions.
#include "app/ControlText.h"
#include "app/MainWindow.h"
#include "operations/Operations.h"
#include "ui_MainWindow.h"

namespace marvessa {
namespace {

// One of the four forms the tab shows of a digest.
OperationOptions Form(bool lowerCase, bool middle16) {
    OperationOptions options;
    options.lowerCase = lowerCase;
    options.middle16 = middle16;
    return options;
}
const OperationOptions kUpper32 = Form(false, false);
const OperationOptions kUpper16 = Form(false, true);
const OperationOptions kLower32 = Form(true, false);
const OperationOptions kLower16 = Form(true, true);

}  // namespace

void MainWindow::updateDigests() {
    m_ui->Button_Md5->click();
    m_ui->Button_Md4->click();
    m_ui->Button_sha1->click();
}

void MainWindow::digestMd5() {
    runHandler([this] {
        const std::u16string text = ReadText(*m_ui->Edit1_MD5);
        WriteText(*m_ui->Edit2_MD5_32, RunOperation(operations::kMd5, text, kUpper32));
        WriteText(*m_ui->Edit2_MD5_16, RunOperation(operations::kMd5, text, kUpper16));
        WriteText(*m_ui->Edit2_MD5_32_small, RunOperation(operations::kMd5, text, kLower32));
        WriteText(*m_ui->Edit2_MD5_16_small, RunOperation(operations::kMd5, text, kLower16));
    });
}

void MainWindow::digestMd4() {
    runHandler([this] {
        const std::u16string text = ReadText(*m_ui->Edit1_MD5);
        WriteText(*m_ui->Edit2_MD4_32, RunOperation(operations::kMd4, text, kUpper32));
        WriteText(*m_ui->Edit2_MD4_16, RunOperation(operations::kMd4, text, kUpper16));
        WriteText(*m_ui->Edit2_MD4_32_small, RunOperation(operations::kMd4, text, kLower32));
        WriteText(*m_ui->Edit2_MD4_16_small, RunOperation(operations::kMd4, text, kLower16));
    });
}

void MainWindow::digestSha1() {
    runHandler([this] {
        const std::u16string text = ReadText(*m_ui->Edit1_MD5);
        WriteText(*m_ui->Edit_sha1, RunOperation(operations::kSha1, text, kUpper32));
        WriteText(*m_ui->Edit_sha1_small, RunOperation(operations::kSha1, text, kLower32));
    });
}

}  // namespace marvessa
