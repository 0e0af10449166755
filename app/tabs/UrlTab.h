#pragma once

#include <QWidget>
#include <memory>

#include "app/tabs/TabContext.h"

namespace Ui {
class UrlTab;
}

namespace marvessa {

// The tab "Url编码解码": text to percent-escapes and back.
class UrlTab final : public QWidget {
    Q_OBJECT
  public:
    explicit UrlTab(TabContext context, QWidget* parent = nullptr);
    ~UrlTab() override;

  public slots:
    void encode();
    void decode();

  private:
    std::unique_ptr<Ui::UrlTab> m_ui;
    TabContext m_context;
};

}  // namespace marvessa
