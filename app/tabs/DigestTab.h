#pragma once

#include <QWidget>
#include <memory>

#include "app/tabs/TabContext.h"

namespace Ui {
class DigestTab;
}

namespace marvessa {

// The tab "MD5、SHA1加密": every change of the input line recomputes the
// three digests, each once, and shows it in its forms.
class DigestTab final : public QWidget {
    Q_OBJECT
  public:
    explicit DigestTab(TabContext context, QWidget* parent = nullptr);
    ~DigestTab() override;

  public slots:
    void updateDigests();
    void digestMd5();
    void digestMd4();
    void digestSha1();

  private:
    std::unique_ptr<Ui::DigestTab> m_ui;
    TabContext m_context;
};

}  // namespace marvessa
