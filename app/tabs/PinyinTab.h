#pragma once

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "app/tabs/TabContext.h"
#include "chinese/PinyinConverter.h"

class QUrl;

namespace Ui {
class PinyinTab;
}

namespace marvessa {

class BackgroundJobs;
class Dialogs;

// The tab "拼音注音": pinyin in context of the input memo, in the style the
// controls choose. In the output, the readings that were close calls are
// links; clicking one offers the character's other readings.
class PinyinTab final : public QWidget {
    Q_OBJECT

  public:
    explicit PinyinTab(TabContext context, QWidget* parent = nullptr);
    ~PinyinTab() override;

    // Converts the input with the options the controls show.
    void convert();
    // The other readings of the character behind a close call's link, written
    // in the tab's style; choosing one rewrites it in the output.
    QStringList alternativesOf(int span) const;
    void chooseReading(int span, const QString& reading);

  private:
    void chooseDictionary();
    void offerReadings(const QUrl& link);
    void showOutput();
    PinyinOptions readOptions() const;

    std::unique_ptr<Ui::PinyinTab> m_ui;
    Dialogs& m_dialogs;
    HandlerRunner m_run;
    BackgroundJobs& m_jobs;
    // The last conversion: its output and where each reading went.
    std::u16string m_output;
    std::vector<ReadingSpan> m_spans;
    std::unique_ptr<PinyinConverter> m_converter;
};

}  // namespace marvessa
