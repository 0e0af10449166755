#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "app/HandlerRunner.h"
#include "app/MemoRoles.h"

class QMenu;
class QPoint;
class QThread;
class QWidget;

namespace marvessa {

class Dialogs;
struct Detection;
struct LoadedText;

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
    // in a fraction of a second. Larger ones are read in a worker thread and
    // go into the memo a piece at a time, behind a progress dialog whose
    // cancel button works.
    static constexpr qint64 kReadAtOnce = qint64{1} << 20;

    explicit MemoFileActions(Dialogs& dialogs, QObject* parent = nullptr);
    // Cancels the reads still running and waits for their threads.
    ~MemoFileActions() override;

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
    struct Read;
    void readInWorker(QWidget* memo, const QString& path);
    void finishRead(Read& read);
    void showNextPiece(Read& read);
    std::shared_ptr<Read> find(const Read& read) const;
    void forget(const Read& read);
    void show(QWidget* memo, const QString& path, const LoadedText& loaded);
    // Says in the memo's tool tip which file it holds and how it was read.
    void announce(QWidget* memo, const QString& path, const Detection& detection);

    Dialogs& m_dialogs;
    HandlerRunner m_run;
    std::vector<std::shared_ptr<Read>> m_reads;
};

}  // namespace marvessa
