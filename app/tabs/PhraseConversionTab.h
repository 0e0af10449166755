#pragma once

#include <QWidget>
#include <memory>
#include <string_view>

#include "app/tabs/TabContext.h"

namespace Ui {
class PhraseConversionTab;
}

namespace marvessa {

class BackgroundJobs;
class Dialogs;

// The tab "简繁转换(词汇)": conversion by phrase and region through OpenCC,
// with the source and target chosen by name, an optional user dictionary, and
// every changed character highlighted in the output.
class PhraseConversionTab final : public QWidget {
    Q_OBJECT
  public:
    explicit PhraseConversionTab(TabContext context, QWidget* parent = nullptr);
    ~PhraseConversionTab() override;

    // The OpenCC configuration of the chosen source and target.
    std::string_view configuration() const;

  public slots:
    void convert();
    void chooseDictionary();
    void offerTargets();

  private:
    std::unique_ptr<Ui::PhraseConversionTab> m_ui;
    Dialogs& m_dialogs;
    HandlerRunner m_run;
    BackgroundJobs& m_jobs;
};

}  // namespace marvessa
