#pragma once

#include <QSet>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/tabs/TabContext.h"

namespace Ui {
class FileEncodingTab;
}

namespace marvessa {

class BackgroundJobs;
class Dialogs;
struct FileConversionResult;

// The tab "文件编码": a list of files, dropped on the tab or chosen, each with
// the encoding its first bytes say and how sure that is; "转换为 UTF-8"
// rewrites the chosen ones in place, losslessly or not at all, and says for
// each what became of it. Each file is read and converted as a job of its
// own (BackgroundJobs::startForItem), so many or large files keep the
// window live.
class FileEncodingTab final : public QWidget {
    Q_OBJECT

  public:
    explicit FileEncodingTab(TabContext context, QWidget* parent = nullptr);
    ~FileEncodingTab() override;

    // Adds the files not yet listed and detects their encodings.
    void addFiles(const QStringList& paths);
    // Converts the selected files, or every file when none is selected.
    void convertSelected();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    enum Column { FileColumn, EncodingColumn, ConfidenceColumn, StatusColumn };
    // What a worker is asked to do, as far as showing its result goes.
    struct Job {
        bool converting = false;
        bool encodingGiven = false;  // the user chose the encoding: nothing was detected
        std::string backupSuffix;
    };

    void chooseFiles();
    void clearFiles();
    int rowOf(const QString& path) const;
    // Starts work on the row's file; a later start for the same file
    // replaces it, and only the later one's result is shown.
    void startWork(int row, const Job& job,
                   std::function<FileConversionResult(const std::string&)> work);
    void showResult(const QString& path, const Job& job, const FileConversionResult& result);

    std::unique_ptr<Ui::FileEncodingTab> m_ui;
    Dialogs& m_dialogs;
    HandlerRunner m_run;
    BackgroundJobs& m_jobs;
    // Files being converted: a second conversion must not race the first.
    QSet<QString> m_converting;
};

}  // namespace marvessa
