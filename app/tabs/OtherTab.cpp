// Handlers of the tab "其他" and the window's own buttons "退出" and "软件更新".
#include <QDesktopServices>
#include <QUrl>

#include "app/ControlText.h"
#include "app/BackgroundJobs.h"
#include "app/Dialogs.h"
#include "app/MainWindow.h"
#include "app/PiecewiseOperation.h"
#include "app/PublisherAddress.h"
#include "operations/Operations.h"
#include "ui_MainWindow.h"

namespace marvessa {
void MainWindow::closeWindow() {
    close();
}

void MainWindow::openUpdatePage() {
    runHandler([this] {
        // Nothing is reported when no browser takes the address.
        QDesktopServices::openUrl(QUrl(UpdateAddress(PublisherAddress(), kProductCode.toString(),
                                                     m_ui->Edit_SoftVer->text())));
    });
}

// Codes are appended to what the right field already holds, the user's own
// typing included.
void MainWindow::appendAreaPositionCodes() {
    runHandler([this] {
        m_jobs->start<std::u16string>(
            m_ui->Button18, static_cast<size_t>(m_ui->Edit1_QuWeiMa->text().size()),
            [input = ReadText(*m_ui->Edit1_QuWeiMa)](JobProgress& progress) {
                return RunOperationInPieces(operations::kAreaPositionCodes, input, {}, progress);
            },
            [this](std::u16string codes) {
                // What the field holds when the codes are ready.
                return JobOutput{.apply = [this, codes = std::move(codes)] {
                    WriteText(*m_ui->Edit2_QuWeiMa, ReadText(*m_ui->Edit2_QuWeiMa) + codes);
                }};
            });
    });
}

void MainWindow::showAreaPositionCharacter() {
    runOperation(*m_ui->Button19, operations::kAreaPositionCharacter, *m_ui->Edit2_QuWeiMa, *m_ui->Edit1_QuWeiMa);
}

void MainWindow::escapeUtf8() {
    runOperation(*m_ui->Button21, operations::kUtf8Escape, *m_ui->Edit1_utf8, *m_ui->Edit2_utf8);
}

void MainWindow::unescapeUtf8() {
    runOperation(*m_ui->Button22, operations::kUtf8Unescape, *m_ui->Edit2_utf8, *m_ui->Edit1_utf8);
}

void MainWindow::escapeUnits() {
    runOperation(*m_ui->Button20, operations::kEscape, *m_ui->Memo1_Escape, *m_ui->Memo2_Escape);
}

void MainWindow::unescapeUnits() {
    runOperation(*m_ui->Button25, operations::kUnescape, *m_ui->Memo2_Escape, *m_ui->Memo1_Escape);
}

}  // namespace marvessa
