// Handlers of the tab "MD5、SHA1加密": every change of the input line
// recomputes the three digests through the hidden buttons' click actions.
#include "app/ControlText.h"
#include "app/Unit1.h"
#include "digests/DigestOperations.h"
#include "ui_Unit1.h"

namespace marvessa {

void TForm1::Edit1_MD5Change() {
    m_ui->Button_Md5->click();
    m_ui->Button_Md4->click();
    m_ui->Button_sha1->click();
}

void TForm1::Button_Md5Click() {
    runHandler([this] {
        const DigestForms forms = Md5FormsOfText(ReadText(*m_ui->Edit1_MD5));
        WriteText(*m_ui->Edit2_MD5_32, forms.upper32);
        WriteText(*m_ui->Edit2_MD5_16, forms.upper16);
        WriteText(*m_ui->Edit2_MD5_32_small, forms.lower32);
        WriteText(*m_ui->Edit2_MD5_16_small, forms.lower16);
    });
}

void TForm1::Button_Md4Click() {
    runHandler([this] {
        const DigestForms forms = Md4FormsOfText(ReadText(*m_ui->Edit1_MD5));
        WriteText(*m_ui->Edit2_MD4_32, forms.upper32);
        WriteText(*m_ui->Edit2_MD4_16, forms.upper16);
        WriteText(*m_ui->Edit2_MD4_32_small, forms.lower32);
        WriteText(*m_ui->Edit2_MD4_16_small, forms.lower16);
    });
}

void TForm1::Button_sha1Click() {
    runHandler([this] {
        const Sha1Forms forms = Sha1FormsOfText(ReadText(*m_ui->Edit1_MD5));
        WriteText(*m_ui->Edit_sha1, forms.upper);
        WriteText(*m_ui->Edit_sha1_small, forms.lower);
    });
}

}  // namespace marvessa
