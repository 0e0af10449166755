#pragma once

#include <QWidget>
#include <memory>

#include "app/tabs/TabContext.h"

namespace Ui {
class ReversalTab;
}

namespace marvessa {

// The tab "文本反转": the text reversed, from either box into the other.
class ReversalTab final : public QWidget {
    Q_OBJECT
  public:
    explicit ReversalTab(TabContext context, QWidget* parent = nullptr);
    ~ReversalTab() override;

  public slots:
    void reverseUpper();
    void reverseLower();

  private:
    std::unique_ptr<Ui::ReversalTab> m_ui;
    TabContext m_context;
};

}  // namespace marvessa
