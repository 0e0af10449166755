// Handlers of the tab "其他" and the window's own buttons "退出" and "软件更新".
#include <QDesktopServices>
#include <QUrl>

#include "app/ControlText.h"
#include "app/Dialogs.h"
#include "app/PublisherAddress.h"
#include "app/Unit1.h"
#include "chinese/AreaPositionCode.h"
#include "encodings/Unit_Escape.h"
#include "encodings/Unit_Utf8.h"
#include "ui_Unit1.h"

namespace marvessa {
namespace {

const QString kEmptyInputMessage = QStringLiteral("内容不可为空.");

}  // namespace

void TForm1::Button1Click() {
    close();
}

void TForm1::Button2Click() {
    runHandler([this] {
        // Nothing is reported when no browser takes the address.
        QDesktopServices::openUrl(
            QUrl(UpdateAddress(PublisherAddress(), ProductCode, m_ui->Edit_SoftVer->text())));
    });
}

// Codes are appended to what the right field already holds, the user's own
// typing included.
void TForm1::Button18Click() {
    runHandler([this] {
        const std::u16string characters = ReadText(*m_ui->Edit1_QuWeiMa);
        if (characters.empty()) {
            m_dialogs.showMessage(kEmptyInputMessage);
            return;
        }
        WriteText(*m_ui->Edit2_QuWeiMa,
                  ReadText(*m_ui->Edit2_QuWeiMa) + AreaPositionCodesOfText(characters));
    });
}

void TForm1::Button19Click() {
    runHandler([this] {
        const std::u16string code = ReadText(*m_ui->Edit2_QuWeiMa);
        if (code.empty()) {
            m_dialogs.showMessage(kEmptyInputMessage);
            return;
        }
        WriteText(*m_ui->Edit1_QuWeiMa, AreaPositionCharacterOfText(code));
    });
}

void TForm1::Button21Click() {
    runHandler(
        [this] { WriteText(*m_ui->Edit2_utf8, EncodeUtf8Escapes(ReadText(*m_ui->Edit1_utf8))); });
}

void TForm1::Button22Click() {
    runHandler(
        [this] { WriteText(*m_ui->Edit1_utf8, DecodeUtf8Escapes(ReadText(*m_ui->Edit2_utf8))); });
}

void TForm1::Button20Click() {
    runHandler(
        [this] { WriteText(*m_ui->Memo2_Escape, EscapeText(ReadText(*m_ui->Memo1_Escape))); });
}

void TForm1::Button25Click() {
    runHandler(
        [this] { WriteText(*m_ui->Memo1_Escape, UnEscapeText(ReadText(*m_ui->Memo2_Escape))); });
}

}  // namespace marvessa
