/*
 * Turns the characters of one box into pinyin in another, with one button each for initials,
 * lower-case initials and full pinyin. All three handlers read Memo1_py and write Memo2_py through
 * startOperation, so the result of one replaces that of another.
 */
#include "app/tabs/PinyinInitialsTab.h"

#include "app/ControlText.h"
#include "app/MemoRoles.h"
#include "operations/Operations.h"
#include "ui_PinyinInitialsTab.h"

namespace marvessa {

PinyinInitialsTab::PinyinInitialsTab(TabContext context, QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::PinyinInitialsTab>()),
      m_context(std::move(context)) {
    m_ui->setupUi(this);
    // The text flows one way only, so each box has a single role.
    DeclareRole(*m_ui->Memo1_py, MemoRole::Input);
    DeclareRole(*m_ui->Memo2_py, MemoRole::Output);
    connect(m_ui->Button16, &QAbstractButton::clicked, this, &PinyinInitialsTab::initials);
    connect(m_ui->Button17, &QAbstractButton::clicked, this, &PinyinInitialsTab::initialsLower);
    connect(m_ui->Button26, &QAbstractButton::clicked, this, &PinyinInitialsTab::fullPinyin);
}

PinyinInitialsTab::~PinyinInitialsTab() = default;

void PinyinInitialsTab::initials() {
    m_context.startOperation(*m_ui->Button16, operations::kPinyinInitials, *m_ui->Memo1_py,
                             *m_ui->Memo2_py);
}

void PinyinInitialsTab::initialsLower() {
    m_context.startOperation(*m_ui->Button17, operations::kPinyinInitialsLower, *m_ui->Memo1_py,
                             *m_ui->Memo2_py);
}

void PinyinInitialsTab::fullPinyin() {
    // Must come before startOperation: after it, the clearing could wipe a result. The two
    // handlers for initials start without clearing, so the earlier text stays in view meanwhile.
    WriteText(*m_ui->Memo2_py, u"");
    m_context.startOperation(*m_ui->Button26, operations::kFullPinyin, *m_ui->Memo1_py,
                             *m_ui->Memo2_py);
}

}  // namespace marvessa
