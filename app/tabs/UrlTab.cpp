/*
 * Wires two buttons to opposite conversions between one pair of memos; each slot only hands its
 * button, the operation, the source memo and the target memo to m_context.
 */
#include "app/tabs/UrlTab.h"

#include "app/MemoRoles.h"
#include "operations/Operations.h"
#include "ui_UrlTab.h"

namespace marvessa {

UrlTab::UrlTab(TabContext context, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::UrlTab>()), m_context(std::move(context)) {
    m_ui->setupUi(this);
    // Both roles, because each memo is read by one button and written by the other.
    DeclareRole(*m_ui->Memo_1_URLEncode, MemoRole::InputAndOutput);
    DeclareRole(*m_ui->Memo_2_URLEncode, MemoRole::InputAndOutput);
    connect(m_ui->Button7, &QAbstractButton::clicked, this, &UrlTab::encode);
    connect(m_ui->Button8, &QAbstractButton::clicked, this, &UrlTab::decode);
}

// Defaulted here because unique_ptr needs the complete Ui::UrlTab to delete it.
UrlTab::~UrlTab() = default;

void UrlTab::encode() {
    m_context.startOperation(*m_ui->Button7, operations::kUrlEncode, *m_ui->Memo_1_URLEncode,
                             *m_ui->Memo_2_URLEncode);
}

void UrlTab::decode() {
    m_context.startOperation(*m_ui->Button8, operations::kUrlDecode, *m_ui->Memo_2_URLEncode,
                             *m_ui->Memo_1_URLEncode);
}

}  // namespace marvessa
