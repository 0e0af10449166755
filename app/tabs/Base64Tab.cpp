/*
 * Connects the two buttons of the Base64 page to one operation each. Encoding takes the first box
 * into the second and decoding takes the second back into the first, with startOperation given the
 * clicked button, the operation, the source and the target, in that order.
 */
#include "app/tabs/Base64Tab.h"

#include "app/MemoRoles.h"
#include "operations/Operations.h"
#include "ui_Base64Tab.h"

namespace marvessa {

Base64Tab::Base64Tab(TabContext context, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::Base64Tab>()), m_context(std::move(context)) {
    m_ui->setupUi(this);
    // Both boxes are source and target in turn, so neither is declared as plain output.
    DeclareRole(*m_ui->Memo1_Base64, MemoRole::InputAndOutput);
    DeclareRole(*m_ui->Memo2_Base64, MemoRole::InputAndOutput);
    connect(m_ui->Button23, &QAbstractButton::clicked, this, &Base64Tab::encode);
    connect(m_ui->Button24, &QAbstractButton::clicked, this, &Base64Tab::decode);
}

Base64Tab::~Base64Tab() = default;

void Base64Tab::encode() {
    m_context.startOperation(*m_ui->Button23, operations::kBase64Encode, *m_ui->Memo1_Base64,
                             *m_ui->Memo2_Base64);
}

void Base64Tab::decode() {
    m_context.startOperation(*m_ui->Button24, operations::kBase64Decode, *m_ui->Memo2_Base64,
                             *m_ui->Memo1_Base64);
}

}  // namespace marvessa
