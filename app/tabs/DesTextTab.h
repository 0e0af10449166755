#pragma once

#include <QWidget>
#include <memory>

#include "app/tabs/TabContext.h"

namespace Ui {
class DesTextTab;
}

namespace marvessa {

// The tab "DES文本加密解密": DES in the text form of the original program: the key from its edit,
// the ciphertext as hex. The buttons clear the result box first, so an error
// leaves it empty.
class DesTextTab final : public QWidget {
    Q_OBJECT
  public:
    explicit DesTextTab(TabContext context, QWidget* parent = nullptr);
    ~DesTextTab() override;

  public slots:
    void encrypt();
    void decrypt();

  private:
    std::unique_ptr<Ui::DesTextTab> m_ui;
    TabContext m_context;
};

}  // namespace marvessa
