// Handlers of the tab "MD5、SHA1加密": every change of the input line
// recomputes the three digests, each once, and shows it in its forms.
#include <QLineEdit>
#include <string>
#include <string_view>

#include "app/ControlText.h"
#include "app/MainWindow.h"
#include "digests/DigestText.h"
#include "operations/Operations.h"
#include "ui_MainWindow.h"

namespace marvessa {
namespace {

// The four edits an MD5 or MD4 digest fills.
struct DigestEdits {
    QLineEdit& upper32;
    QLineEdit& upper16;
    QLineEdit& lower32;
    QLineEdit& lower16;
};

// Upper-case hex digits in lower case.
std::u16string LowerHex(std::u16string_view upperHex) {
    std::u16string lower(upperHex);
    for (char16_t& unit : lower)
        if (unit >= u'A' && unit <= u'F') unit = static_cast<char16_t>(unit - u'A' + u'a');
    return lower;
}

// Shows the 32 upper-case hex digits of a digest in its four forms: whole
// and characters 9 to 24 of it, each in upper and in lower case.
void ShowInFourForms(const std::u16string& upper32, const DigestEdits& edits) {
    const std::u16string_view upper16 = MiddleOfDigestHex(upper32);
    WriteText(edits.upper32, upper32);
    WriteText(edits.upper16, upper16);
    WriteText(edits.lower32, LowerHex(upper32));
    WriteText(edits.lower16, LowerHex(upper16));
}

}  // namespace

void MainWindow::updateDigests() {
    digestMd5();
    digestMd4();
    digestSha1();
}

void MainWindow::digestMd5() {
    runHandler([this] {
        const std::u16string digest = RunOperation(operations::kMd5, ReadText(*m_ui->Edit1_MD5));
        ShowInFourForms(digest, {*m_ui->Edit2_MD5_32, *m_ui->Edit2_MD5_16,
                                 *m_ui->Edit2_MD5_32_small, *m_ui->Edit2_MD5_16_small});
    });
}

void MainWindow::digestMd4() {
    runHandler([this] {
        const std::u16string digest = RunOperation(operations::kMd4, ReadText(*m_ui->Edit1_MD5));
        ShowInFourForms(digest, {*m_ui->Edit2_MD4_32, *m_ui->Edit2_MD4_16,
                                 *m_ui->Edit2_MD4_32_small, *m_ui->Edit2_MD4_16_small});
    });
}

void MainWindow::digestSha1() {
    runHandler([this] {
        const std::u16string digest = RunOperation(operations::kSha1, ReadText(*m_ui->Edit1_MD5));
        WriteText(*m_ui->Edit_sha1, digest);
        WriteText(*m_ui->Edit_sha1_small, LowerHex(digest));
    });
}

}  // namespace marvessa
