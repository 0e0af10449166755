#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "app/BackgroundJobs.h"
#include "app/HandlerRunner.h"
#include "app/MemoRoles.h"

class QMenu;
class QPoint;
class QWidget;

namespace marvessa {

class Dialogs;
struct Detection;

// Files for the window's text boxes (QPlainTextEdit, QTextEdit, QLineEdit),
// one object for all of them. A box that takes input opens a file dropped on
// it or chosen with its context menu's "打开文件": the file's encoding is
// detected and shown in the box's tool tip, and its text replaces the box's.
// A box that holds results saves its text with "保存为…" in UTF-8, UTF-8 with
// a mark or GBK. A file that is not text, or not text in its encoding, goes
// to the error box with the offending byte, and the box keeps its text.
class MemoFileActions final : public QObject {
    Q_OBJECT

  public:
    // Files up to this size are read at once: their text goes into a memo
    // in a fraction of a second. Larger ones are read as a job of the box's
    // tab (BackgroundJobs), behind the progress dialog whose cancel button
    // leaves the box as it was.
    static constexpr qint64 kReadAtOnce = qint64{BackgroundJobs::kRunAtOnceUnits};

    MemoFileActions(Dialogs& dialogs, BackgroundJobs& jobs, QObject* parent = nullptr);

    // Gives the box the actions of its role: "Action_OpenFile" and file
    // drops for input, "Action_SaveAs" for output, as children of the box.
    void install(QWidget* memo, MemoRole role);

    // The box's context menu: its standard entries and then the file ones.
    std::unique_ptr<QMenu> contextMenu(QWidget* memo, const QPoint& position) const;

    // Reads the file into the box.
    void openFile(QWidget* memo, const QString& path);
    // Asks where and in which encoding, then saves the box's text.
    void saveAs(QWidget* memo);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Says in the memo's tool tip which file it holds and how it was read.
    void announce(QWidget* memo, const QString& path, const Detection& detection);

    Dialogs& m_dialogs;
    HandlerRunner m_run;
    BackgroundJobs& m_jobs;
};

}  // namespace marvessa
