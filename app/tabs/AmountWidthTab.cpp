/*
 * Converts amounts and character widths between pairs of controls. Every handler does its work
 * inside m_run. The amount conversions call RunOperation and write its result in the same handler,
 * while the width conversions pass their text, options and target box to StartOperation together
 * with the shared jobs.
 */
#include "app/tabs/AmountWidthTab.h"

#include <QApplication>
#include <QClipboard>

#include "app/ControlText.h"
#include "app/MemoRoles.h"
#include "app/OperationJob.h"
#include "operations/Operations.h"
#include "ui_AmountWidthTab.h"

namespace marvessa {

// Only the run member is moved out of the context, so reading context.jobs afterwards is fine.
// m_jobs is a reference, so the jobs object must outlive this tab.
AmountWidthTab::AmountWidthTab(TabContext context, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::AmountWidthTab>()), m_run(std::move(context.run)),
      m_jobs(context.jobs) {
    m_ui->setupUi(this);
    DeclareRole(*m_ui->Edit_AmountFigures, MemoRole::InputAndOutput);
    DeclareRole(*m_ui->Edit_AmountWords, MemoRole::InputAndOutput);
    DeclareRole(*m_ui->Memo_WidthInput, MemoRole::Input);
    DeclareRole(*m_ui->Memo_WidthOutput, MemoRole::Output);
    // The pointer type admits only this class's handlers without parameters; clicked's checked
    // flag is dropped.
    const auto onClick = [this](QAbstractButton* button, void (AmountWidthTab::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(m_ui->Button_AmountToWords, &AmountWidthTab::amountToWords);
    onClick(m_ui->Button_AmountToFigures, &AmountWidthTab::amountToFigures);
    onClick(m_ui->Button_AmountCopy, &AmountWidthTab::copyAmountWords);
    onClick(m_ui->Button_ToHalfwidth, &AmountWidthTab::toHalfwidth);
    onClick(m_ui->Button_ToFullwidth, &AmountWidthTab::toFullwidth);
    onClick(m_ui->Button_WidthCopy, &AmountWidthTab::copyWidthOutput);
}

AmountWidthTab::~AmountWidthTab() = default;

// The edit is written only after RunOperation returns, so an exception from it leaves the old
// words in place.
void AmountWidthTab::amountToWords() {
    m_run([this] {
        WriteText(*m_ui->Edit_AmountWords,
                  RunOperation(operations::kAmountInWords, ReadText(*m_ui->Edit_AmountFigures)));
    });
}

void AmountWidthTab::amountToFigures() {
    m_run([this] {
        WriteText(*m_ui->Edit_AmountFigures,
                  RunOperation(operations::kAmountInFigures, ReadText(*m_ui->Edit_AmountWords)));
    });
}

void AmountWidthTab::copyAmountWords() {
    // Copies what the edit holds now, which may be text the user typed, as this edit is also an
    // input.
    m_run([this] { QApplication::clipboard()->setText(m_ui->Edit_AmountWords->text()); });
}

void AmountWidthTab::toHalfwidth() {
    m_run([this] {
        OperationOptions options;
        // The check box counts for this direction only; toFullwidth passes default options.
        options.allPunctuation = m_ui->Check_AllPunctuation->isChecked();
        StartOperation(m_jobs, m_run, *m_ui->Button_ToHalfwidth, operations::kToHalfwidth,
                       ReadText(*m_ui->Memo_WidthInput), options, *m_ui->Memo_WidthOutput);
    });
}

void AmountWidthTab::toFullwidth() {
    m_run([this] {
        StartOperation(m_jobs, m_run, *m_ui->Button_ToFullwidth, operations::kToFullwidth,
                       ReadText(*m_ui->Memo_WidthInput), {}, *m_ui->Memo_WidthOutput);
    });
}

void AmountWidthTab::copyWidthOutput() {
    m_run([this] {
        QApplication::clipboard()->setText(ToQString(ReadText(*m_ui->Memo_WidthOutput)));
    });
}

}  // namespace marvessa
