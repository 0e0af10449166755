#pragma once

#include <QWidget>
#include <memory>

#include "app/tabs/TabContext.h"

namespace Ui {
class SimplifiedTraditionalTab;
}

namespace marvessa {

// The tab "汉字简繁转换": simplified characters to traditional ones and back, one
// character at a time.
class SimplifiedTraditionalTab final : public QWidget {
    Q_OBJECT
  public:
    explicit SimplifiedTraditionalTab(TabContext context, QWidget* parent = nullptr);
    ~SimplifiedTraditionalTab() override;

  public slots:
    void toTraditional();
    void toSimplified();

  private:
    std::unique_ptr<Ui::SimplifiedTraditionalTab> m_ui;
    TabContext m_context;
};

}  // namespace marvessa
