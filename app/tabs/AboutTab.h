#pragma once

#include <QWidget>
#include <memory>

#include "app/tabs/TabContext.h"

namespace Ui {
class AboutTab;
}

namespace marvessa {

// The tab "关于": the publisher's host.
class AboutTab final : public QWidget {
    Q_OBJECT
  public:
    explicit AboutTab(TabContext context, QWidget* parent = nullptr);
    ~AboutTab() override;

  private:
    std::unique_ptr<Ui::AboutTab> m_ui;
};

}  // namespace marvessa
