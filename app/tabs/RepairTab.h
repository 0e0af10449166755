#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/tabs/TabContext.h"
#include "repair/RepairChain.h"

namespace Ui {
class RepairTab;
}

namespace marvessa {

// The tab "乱码恢复": the candidates of the garbled text in a list, the chosen
// one in the memo below, and a copy of it on the clipboard.
class RepairTab final : public QWidget {
    Q_OBJECT
  public:
    explicit RepairTab(TabContext context, QWidget* parent = nullptr);
    ~RepairTab() override;

  public slots:
    void repairMojibake();
    void showRepairCandidate();
    void copyRepairedText();

  private:
    std::unique_ptr<Ui::RepairTab> m_ui;
    TabContext m_context;
    // The text the candidates were found for, and each listed candidate's
    // chain, in the order of the list.
    std::u16string m_garbledText;
    std::vector<RepairChain> m_chains;
};

}  // namespace marvessa
