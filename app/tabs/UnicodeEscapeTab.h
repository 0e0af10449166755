#pragma once

#include <QWidget>
#include <memory>

#include "app/tabs/TabContext.h"

namespace Ui {
class UnicodeEscapeTab;
}

namespace marvessa {

// The tab "Unicode转换中文": text to \\u escapes and back.
class UnicodeEscapeTab final : public QWidget {
    Q_OBJECT
  public:
    explicit UnicodeEscapeTab(TabContext context, QWidget* parent = nullptr);
    ~UnicodeEscapeTab() override;

  public slots:
    void escape();
    void unescape();

  private:
    std::unique_ptr<Ui::UnicodeEscapeTab> m_ui;
    TabContext m_context;
};

}  // namespace marvessa
