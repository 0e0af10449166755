#pragma once

#include <QWidget>
#include <memory>

#include "app/tabs/TabContext.h"

namespace Ui {
class AesTextTab;
}

namespace marvessa {

// The tab "AES文本加密解密": AES with a 128-bit key from its edit; an error leaves both boxes as
// they were.
class AesTextTab final : public QWidget {
    Q_OBJECT
  public:
    explicit AesTextTab(TabContext context, QWidget* parent = nullptr);
    ~AesTextTab() override;

  public slots:
    void encrypt();
    void decrypt();

  private:
    std::unique_ptr<Ui::AesTextTab> m_ui;
    TabContext m_context;
};

}  // namespace marvessa
