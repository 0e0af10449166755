#pragma once

#include <QWidget>
#include <memory>

#include "app/tabs/TabContext.h"

namespace Ui {
class OtherTab;
}

namespace marvessa {

// The tab "其他": area-position codes of GB 2312 characters and back, UTF-8
// escapes and back, and %u escapes and back.
class OtherTab final : public QWidget {
    Q_OBJECT
  public:
    explicit OtherTab(TabContext context, QWidget* parent = nullptr);
    ~OtherTab() override;

  public slots:
    void appendAreaPositionCodes();
    void showAreaPositionCharacter();
    void escapeUtf8();
    void unescapeUtf8();
    void escapeUnits();
    void unescapeUnits();

  private:
    std::unique_ptr<Ui::OtherTab> m_ui;
    TabContext m_context;
};

}  // namespace marvessa
