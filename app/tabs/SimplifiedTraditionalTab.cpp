/*
 * Converts between simplified and traditional characters, one button for each direction; both
 * slots only name the button, operation, source and target, and startOperation does the rest.
 */
#include "app/tabs/SimplifiedTraditionalTab.h"

#include "app/MemoRoles.h"
#include "operations/Operations.h"
#include "ui_SimplifiedTraditionalTab.h"

namespace marvessa {

SimplifiedTraditionalTab::SimplifiedTraditionalTab(TabContext context, QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::SimplifiedTraditionalTab>()),
      m_context(std::move(context)) {
    m_ui->setupUi(this);
    // Either memo can be typed into or receive a result, depending on the button, so both carry
    // the double role.
    DeclareRole(*m_ui->Memo_J, MemoRole::InputAndOutput);
    DeclareRole(*m_ui->Memo_F, MemoRole::InputAndOutput);
    connect(m_ui->Button9, &QAbstractButton::clicked, this,
            &SimplifiedTraditionalTab::toTraditional);
    connect(m_ui->Button11, &QAbstractButton::clicked, this,
            &SimplifiedTraditionalTab::toSimplified);
}

SimplifiedTraditionalTab::~SimplifiedTraditionalTab() = default;

void SimplifiedTraditionalTab::toTraditional() {
    m_context.startOperation(*m_ui->Button9, operations::kToTraditional, *m_ui->Memo_J,
                             *m_ui->Memo_F);
}

// Writes back into Memo_J, so converting there and back replaces the text first typed with the
// result of the round trip.
void SimplifiedTraditionalTab::toSimplified() {
    m_context.startOperation(*m_ui->Button11, operations::kToSimplified, *m_ui->Memo_F,
                             *m_ui->Memo_J);
}

}  // namespace marvessa
