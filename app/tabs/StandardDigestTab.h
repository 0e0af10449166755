#pragma once

#include <QWidget>

#include <memory>

#include "app/tabs/TabContext.h"
#include "operations/Operation.h"

class QFile;
class QTimer;

namespace Ui {
class StandardDigestTab;
}

namespace marvessa {

class BackgroundJobs;
class Dialogs;

// The tab "哈希/HMAC": every digest of the text live as it is typed, with
// HMAC beside each when there is a key; a file (chosen or dropped) is
// digested a block at a time with a progress bar and a cancel button.
class StandardDigestTab : public QWidget {
    Q_OBJECT

  public:
    explicit StandardDigestTab(TabContext context, QWidget* parent = nullptr);
    ~StandardDigestTab() override;

    // Digests a file of any size into the list; answers false when it could
    // not be read or was cancelled (the error line says which).
    bool digestFile(const QString& path);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Digests a short text at once; a long one once the typing pauses.
    void textChanged();
    void updateDigests();
    void chooseFile();
    bool digestOpenFile(QFile& file, const QString& path);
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
    bool m_cancelled = false;
};

}  // namespace marvessa
