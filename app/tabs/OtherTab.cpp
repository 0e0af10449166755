// Handlers of the tab "其他" and the window's own buttons "退出" and "软件更新".
#include <QDesktopServices>
#include <QUrl>

#include "app/ControlText.h"
#include "app/Dialogs.h"
#include "app/MainWindow.h"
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
        const std::u16string codes =
            RunOperation(operations::kAreaPositionCodes, ReadText(*m_ui->Edit1_QuWeiMa));
        WriteText(*m_ui->Edit2_QuWeiMa, ReadText(*m_ui->Edit2_QuWeiMa) + codes);
    });
}

void MainWindow::showAreaPositionCharacter() {
    runHandler([this] {
        WriteText(*m_ui->Edit1_QuWeiMa,
                  RunOperation(operations::kAreaPositionCharacter, ReadText(*m_ui->Edit2_QuWeiMa)));
    });
}

void MainWindow::escapeUtf8() {
    runHandler([this] {
        WriteText(*m_ui->Edit2_utf8,
                  RunOperation(operations::kUtf8Escape, ReadText(*m_ui->Edit1_utf8)));
    });
}

void MainWindow::unescapeUtf8() {
    runHandler([this] {
        WriteText(*m_ui->Edit1_utf8,
                  RunOperation(operations::kUtf8Unescape, ReadText(*m_ui->Edit2_utf8)));
    });
}

void MainWindow::escapeUnits() {
    runHandler([this] {
        WriteText(*m_ui->Memo2_Escape,
                  RunOperation(operations::kEscape, ReadText(*m_ui->Memo1_Escape)));
    });
}

void MainWindow::unescapeUnits() {
    runHandler([this] {
        WriteText(*m_ui->Memo1_Escape,
                  RunOperation(operations::kUnescape, ReadText(*m_ui->Memo2_Escape)));
    });
}

}  // namespace marvessa
