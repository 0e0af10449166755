#pragma once

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tabs/TabContext.h"
#include "encodings/BinaryText.h"
#include "operations/Operation.h"

class QTimer;

namespace Ui {
class StandardDigestTab;
}

namespace marvessa {

class BackgroundJobs;
struct JobProgress;
class Dialogs;

// The tab "哈希/HMAC": every digest of the text live as it is typed, with
// HMAC beside each when there is a key; a file (chosen or dropped) is
// digested a block at a time with a progress bar and a cancel button.
class StandardDigestTab : public QWidget {
    Q_OBJECT

  public:
    explicit StandardDigestTab(TabContext context, QWidget* parent = nullptr);
    ~StandardDigestTab() override;

    // Digests a file of any size into the list, a long one on a worker that
    // the cancel button stops; answers false when it cannot be read (the
    // error line says so).
    bool digestFile(const QString& path);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Digests a short text at once; a long one once the typing pauses.
    void textChanged();
    void updateDigests();
    // The digests of a file: a row for each algorithm, or why there are none.
    struct FileDigests {
        struct Row {
            QString digest, hmac;
        };
        enum Failure { None, CannotOpen, ReadError };
        std::vector<Row> rows;
        Failure failure = None;
        qint64 size = 0;
    };
    static FileDigests readDigests(const QString& path, const std::optional<std::string>& key,
                                  BinaryTextFormat output, JobProgress& progress);

    void chooseFile();
    void showFile(const QString& path, const FileDigests& digests);
    void cancelFile();
    OperationOptions readOptions() const;
    void showError(const QString& message, const QString& path = {});
    void showNote(const QString& message);
    // Each digest and HMAC in full in its cell's tool tip.
    void showDigest(int row, const QString& digest, const QString& hmac);

    std::unique_ptr<Ui::StandardDigestTab> m_ui;
    // Errors in the input go to the message line.
    Dialogs& m_dialogs;
    HandlerRunner m_run;
    BackgroundJobs& m_jobs;
    QTimer* m_pause = nullptr;
};

}  // namespace marvessa
