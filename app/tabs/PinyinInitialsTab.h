#pragma once

#include <QWidget>
#include <memory>

#include "app/tabs/TabContext.h"

namespace Ui {
class PinyinInitialsTab;
}

namespace marvessa {

// The tab "汉字转拼音": the initials of each character's pinyin, in upper or lower
// case, or the full pinyin; the full pinyin empties the output box first, so
// an error leaves it empty.
class PinyinInitialsTab final : public QWidget {
    Q_OBJECT
  public:
    explicit PinyinInitialsTab(TabContext context, QWidget* parent = nullptr);
    ~PinyinInitialsTab() override;

  public slots:
    void initials();
    void initialsLower();
    void fullPinyin();

  private:
    std::unique_ptr<Ui::PinyinInitialsTab> m_ui;
    TabContext m_context;
};

}  // namespace marvessa
