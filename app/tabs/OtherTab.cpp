/*
 * Joins three pairs of boxes to six operations, one button for each direction. Five handlers just
 * hand their button, operation, source and target to startOperation. appendAreaPositionCodes
 * starts its own job instead, because its result is added to the target and does not replace it.
 */
#include "app/tabs/OtherTab.h"

#include "app/BackgroundJobs.h"
#include "app/ControlText.h"
#include "app/MemoRoles.h"
#include "app/PiecewiseOperation.h"
#include "operations/Operations.h"
#include "ui_OtherTab.h"

namespace marvessa {

OtherTab::OtherTab(TabContext context, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::OtherTab>()), m_context(std::move(context)) {
    m_ui->setupUi(this);
    // All six boxes are read by one direction and written by the other.
    for (QWidget* box :
         std::initializer_list<QWidget*>{m_ui->Edit1_QuWeiMa, m_ui->Edit2_QuWeiMa, m_ui->Edit1_utf8,
                                         m_ui->Edit2_utf8, m_ui->Memo1_Escape, m_ui->Memo2_Escape})
        DeclareRole(*box, MemoRole::InputAndOutput);
    // Takes the handler as a pointer to member, so each connection below is a single pair of
    // button and slot.
    const auto onClick = [this](QAbstractButton* button, void (OtherTab::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(m_ui->Button18, &OtherTab::appendAreaPositionCodes);
    onClick(m_ui->Button19, &OtherTab::showAreaPositionCharacter);
    onClick(m_ui->Button21, &OtherTab::escapeUtf8);
    onClick(m_ui->Button22, &OtherTab::unescapeUtf8);
    onClick(m_ui->Button20, &OtherTab::escapeUnits);
    onClick(m_ui->Button25, &OtherTab::unescapeUnits);
}

OtherTab::~OtherTab() = default;

// Codes are appended to what the right field already holds, the user's own
// typing included.
void OtherTab::appendAreaPositionCodes() {
    // Reading the input and starting the job happen inside run, so an error there ends in the
    // error box. The input is read into the closure before the worker starts, which then needs no
    // widget.
    m_context.run([this] {
        // The codes come as Qt's text, made on the worker: megabytes of them
        // are not copied again on the window's thread.
        m_context.jobs.start<QString>(
            m_ui->Button18, static_cast<size_t>(m_ui->Edit1_QuWeiMa->text().size()),
            [input = ReadText(*m_ui->Edit1_QuWeiMa)](JobProgress& progress) {
                return ToQString(RunOperationInPieces(operations::kAreaPositionCodes, input, {}, progress));
            },
            [this](QString codes) {
                // What the field holds when the codes are ready.
                return JobOutput{.apply = [this, codes = std::move(codes)] {
                    // Read when the result is applied and not at the click, so text typed while
                    // the job ran is kept: with "12" in the field and "34" as the result, it ends
                    // as "1234". An empty field takes the codes without building a joined string.
                    const QString held = m_ui->Edit2_QuWeiMa->text();
                    WriteText(*m_ui->Edit2_QuWeiMa, held.isEmpty() ? codes : held + codes);
                }};
            },
            m_context.run);
    });
}

void OtherTab::showAreaPositionCharacter() {
    // Reads the field that appendAreaPositionCodes adds to, and replaces the content of that one's
    // input field.
    m_context.startOperation(*m_ui->Button19, operations::kAreaPositionCharacter,
                             *m_ui->Edit2_QuWeiMa, *m_ui->Edit1_QuWeiMa);
}

void OtherTab::escapeUtf8() {
    m_context.startOperation(*m_ui->Button21, operations::kUtf8Escape, *m_ui->Edit1_utf8,
                             *m_ui->Edit2_utf8);
}

void OtherTab::unescapeUtf8() {
    m_context.startOperation(*m_ui->Button22, operations::kUtf8Unescape, *m_ui->Edit2_utf8,
                             *m_ui->Edit1_utf8);
}

void OtherTab::escapeUnits() {
    m_context.startOperation(*m_ui->Button20, operations::kEscape, *m_ui->Memo1_Escape,
                             *m_ui->Memo2_Escape);
}

void OtherTab::unescapeUnits() {
    m_context.startOperation(*m_ui->Button25, operations::kUnescape, *m_ui->Memo2_Escape,
                             *m_ui->Memo1_Escape);
}

}  // namespace marvessa
