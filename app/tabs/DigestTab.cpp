/*
 * Shows the MD5, MD4 and SHA-1 digests of one input edit. Each digest handler reads the input
 * again, runs its operation inside m_context.run and writes the result to its own edits. A button
 * starts one of them, and a change of the input starts all three through updateDigests.
 */
#include "app/tabs/DigestTab.h"

#include <QLineEdit>
#include <string>
#include <string_view>

#include "app/ControlText.h"
#include "app/MemoRoles.h"
#include "digests/DigestText.h"
#include "operations/Operations.h"
#include "ui_DigestTab.h"

namespace marvessa {
namespace {

// The four edits an MD5 or MD4 digest fills.
struct DigestEdits {
    // The callers fill these by position and all four have the same type, so a changed order would
    // still compile and put digests into the wrong edits.
    QLineEdit& upper32;
    QLineEdit& upper16;
    QLineEdit& lower32;
    QLineEdit& lower16;
};

// Upper-case hex digits in lower case.
std::u16string LowerHex(std::u16string_view upperHex) {
    // Works on a copy, so the caller's upper-case text stays as it is. 'A' to 'F' move to 'a' to
    // 'f' and digits pass through: "3F" becomes "3f".
    std::u16string lower(upperHex);
    for (char16_t& unit : lower)
        if (unit >= u'A' && unit <= u'F') unit = static_cast<char16_t>(unit - u'A' + u'a');
    return lower;
}

// Shows the 32 upper-case hex digits of a digest in its four forms: whole
// and characters 9 to 24 of it, each in upper and in lower case.
void ShowInFourForms(const std::u16string& upper32, const DigestEdits& edits) {
    // The short form is cut from the long one, not computed again: 16 of the 32 digits, leaving
    // out the first 8 and the last 8.
    const std::u16string_view upper16 = MiddleOfDigestHex(upper32);
    WriteText(edits.upper32, upper32);
    WriteText(edits.upper16, upper16);
    WriteText(edits.lower32, LowerHex(upper32));
    WriteText(edits.lower16, LowerHex(upper16));
}

}  // namespace

DigestTab::DigestTab(TabContext context, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::DigestTab>()), m_context(std::move(context)) {
    m_ui->setupUi(this);
    DeclareRole(*m_ui->Edit1_MD5, MemoRole::Input);
    for (QLineEdit* digest :
         {m_ui->Edit2_MD5_32, m_ui->Edit2_MD5_32_small, m_ui->Edit2_MD5_16,
          m_ui->Edit2_MD5_16_small, m_ui->Edit2_MD4_32, m_ui->Edit2_MD4_32_small,
          m_ui->Edit2_MD4_16, m_ui->Edit2_MD4_16_small, m_ui->Edit_sha1, m_ui->Edit_sha1_small})
        DeclareRole(*digest, MemoRole::Output);
    connect(m_ui->Button_Md5, &QAbstractButton::clicked, this, &DigestTab::digestMd5);
    connect(m_ui->Button_Md4, &QAbstractButton::clicked, this, &DigestTab::digestMd4);
    connect(m_ui->Button_sha1, &QAbstractButton::clicked, this, &DigestTab::digestSha1);
    // textChanged, not textEdited: typing, pasting, undo and writes all count.
    connect(m_ui->Edit1_MD5, &QLineEdit::textChanged, this, &DigestTab::updateDigests);
}

DigestTab::~DigestTab() = default;

// Runs on every change of the input, so a single keystroke costs three digests. Each has its own
// run call and its own read of the edit.
void DigestTab::updateDigests() {
    digestMd5();
    digestMd4();
    digestSha1();
}

void DigestTab::digestMd5() {
    m_context.run([this] {
        const std::u16string digest = RunOperation(operations::kMd5, ReadText(*m_ui->Edit1_MD5));
        // The order follows DigestEdits: both upper-case edits first, then both lower-case ones.
        ShowInFourForms(digest, {*m_ui->Edit2_MD5_32, *m_ui->Edit2_MD5_16,
                                 *m_ui->Edit2_MD5_32_small, *m_ui->Edit2_MD5_16_small});
    });
}

void DigestTab::digestMd4() {
    m_context.run([this] {
        const std::u16string digest = RunOperation(operations::kMd4, ReadText(*m_ui->Edit1_MD5));
        ShowInFourForms(digest, {*m_ui->Edit2_MD4_32, *m_ui->Edit2_MD4_16,
                                 *m_ui->Edit2_MD4_32_small, *m_ui->Edit2_MD4_16_small});
    });
}

// A SHA-1 digest has 40 hex digits and is shown only whole, so it fills two edits and does not use
// ShowInFourForms.
void DigestTab::digestSha1() {
    m_context.run([this] {
        const std::u16string digest = RunOperation(operations::kSha1, ReadText(*m_ui->Edit1_MD5));
        WriteText(*m_ui->Edit_sha1, digest);
        WriteText(*m_ui->Edit_sha1_small, LowerHex(digest));
    });
}

}  // namespace marvessa
