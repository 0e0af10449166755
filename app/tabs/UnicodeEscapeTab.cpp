/*
 * Converts between two boxes in opposite directions: Button5 escapes the first into the second,
 * and Button10 unescapes the second into the first, both through TabContext::startOperation.
 */
#include "app/tabs/UnicodeEscapeTab.h"

#include "app/MemoRoles.h"
#include "operations/Operations.h"
#include "ui_UnicodeEscapeTab.h"

namespace marvessa {

UnicodeEscapeTab::UnicodeEscapeTab(TabContext context, QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::UnicodeEscapeTab>()),
      m_context(std::move(context)) {
    m_ui->setupUi(this);
    // Each memo is the source for one button and the target for the other.
    DeclareRole(*m_ui->Memo1_UnicodeCN, MemoRole::InputAndOutput);
    DeclareRole(*m_ui->Memo2_UnicodeCN, MemoRole::InputAndOutput);
    connect(m_ui->Button5, &QAbstractButton::clicked, this, &UnicodeEscapeTab::escape);
    connect(m_ui->Button10, &QAbstractButton::clicked, this, &UnicodeEscapeTab::unescape);
}

// The Ui class is complete only in this file, and unique_ptr needs that to delete it.
UnicodeEscapeTab::~UnicodeEscapeTab() = default;

void UnicodeEscapeTab::escape() {
    m_context.startOperation(*m_ui->Button5, operations::kUnicodeEscape, *m_ui->Memo1_UnicodeCN,
                             *m_ui->Memo2_UnicodeCN);
}

void UnicodeEscapeTab::unescape() {
    m_context.startOperation(*m_ui->Button10, operations::kUnicodeUnescape, *m_ui->Memo2_UnicodeCN,
                             *m_ui->Memo1_UnicodeCN);
}

}  // namespace marvessa
