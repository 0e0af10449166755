#pragma once

#include <QWidget>
#include <memory>

#include "app/tabs/TabContext.h"

namespace Ui {
class Base64Tab;
}

namespace marvessa {

// The tab "Base64加密解密": text to Base64 and back.
class Base64Tab final : public QWidget {
    Q_OBJECT
  public:
    explicit Base64Tab(TabContext context, QWidget* parent = nullptr);
    ~Base64Tab() override;

  public slots:
    void encode();
    void decode();

  private:
    std::unique_ptr<Ui::Base64Tab> m_ui;
    TabContext m_context;
};

}  // namespace marvessa
