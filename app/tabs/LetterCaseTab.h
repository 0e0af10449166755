#pragma once

#include <QWidget>
#include <memory>

#include "app/tabs/TabContext.h"

namespace Ui {
class LetterCaseTab;
}

namespace marvessa {

// The tab "字母大小转换": lowering runs from the top box into the bottom one,
// raising the other way.
class LetterCaseTab final : public QWidget {
    Q_OBJECT
  public:
    explicit LetterCaseTab(TabContext context, QWidget* parent = nullptr);
    ~LetterCaseTab() override;

  public slots:
    void lowerCase();
    void upperCase();

  private:
    std::unique_ptr<Ui::LetterCaseTab> m_ui;
    TabContext m_context;
};

}  // namespace marvessa
