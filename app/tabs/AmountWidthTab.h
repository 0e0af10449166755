#pragma once

#include <QWidget>
#include <memory>

#include "app/tabs/TabContext.h"

namespace Ui {
class AmountWidthTab;
}

namespace marvessa {

class BackgroundJobs;

// The tab "金额大写/全半角": amounts in figures to capital numerals and back,
// full-width forms to half-width and back, each result with a copy button.
class AmountWidthTab final : public QWidget {
    Q_OBJECT
  public:
    explicit AmountWidthTab(TabContext context, QWidget* parent = nullptr);
    ~AmountWidthTab() override;

  public slots:
    void amountToWords();
    void amountToFigures();
    void copyAmountWords();
    void toHalfwidth();
    void toFullwidth();
    void copyWidthOutput();

  private:
    std::unique_ptr<Ui::AmountWidthTab> m_ui;
    HandlerRunner m_run;
    BackgroundJobs& m_jobs;
};

}  // namespace marvessa
