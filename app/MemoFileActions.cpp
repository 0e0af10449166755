#include "app/MemoFileActions.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/ControlText.h"
#include "app/Dialogs.h"
#include "app/TextFileLoading.h"
#include "app/TextFileSaving.h"
#include "common/Errors.h"

namespace marvessa {
namespace {

const QString kOpenActionName = QStringLiteral("Action_OpenFile");
const QString kSaveActionName = QStringLiteral("Action_SaveAs");

QAction* ActionOf(const QWidget* memo, const QString& name) {
    return memo->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// The box an event of it or of its viewport belongs to.
QWidget* MemoOf(QObject* watched) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return nullptr;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
        area != nullptr && area->viewport() == widget)
        return area;
    return widget;
}

// The first local file a drop carries; none for dragged text.
std::optional<QString> DroppedFile(const QMimeData* data) {
    if (data == nullptr) return std::nullopt;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return std::nullopt;
}

// A box's text as the window reads it: lines joined by CR LF.
std::u16string MemoText(const QWidget& memo) {
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&memo)) return ReadText(*plain);
    if (const auto* line = qobject_cast<const QLineEdit*>(&memo)) return ReadText(*line);
    if (const auto* rich = qobject_cast<const QTextEdit*>(&memo)) {
        std::u16string text;
        for (const QChar unit : rich->toPlainText()) {
            if (unit == u'\n') text += u'\r';
            text += unit.unicode();
        }
        return text;
    }
    return {};
}

void WriteMemo(QWidget& memo, const QString& text) {
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<size_t>(text.size()));
    if (auto* plain = qobject_cast<QPlainTextEdit*>(&memo)) {
        WriteText(*plain, units);
    } else if (auto* line = qobject_cast<QLineEdit*>(&memo)) {
        WriteText(*line, units);
    } else if (auto* rich = qobject_cast<QTextEdit*>(&memo)) {
        rich->setPlainText(text);
    }
}

// "a.txt：GBK，可信度 97%": never rounded up to a certainty it is not.
QString DetectionText(const QString& path, const Detection& detection) {
    const std::string_view name = TextEncodingName(detection.encoding);
    return QStringLiteral("%1：%2，可信度 %3%")
        .arg(QFileInfo(path).fileName(),
             QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())))
        .arg(static_cast<int>(std::floor(detection.confidence * 100)));
}

}  // namespace

// One file being read in a worker thread. The thread only reads `path` and
// writes `progress`, `loaded` and `error`; the window looks at them once the
// thread has finished. A long text then goes into a memo a piece at a time,
// and cancelling that puts back what the memo held.
struct MemoFileActions::Read {
    QPointer<QWidget> memo;
    QString path;
    LoadProgress progress;
    std::optional<LoadedText> loaded;
    std::exception_ptr error;
    QThread* thread = nullptr;
    QPointer<QProgressDialog> dialog;
    std::unique_ptr<PiecewiseMemoWriter> writer;
    std::u16string previous;
};

namespace {

// What a memo takes in one piece while the window waits: a fraction of a
// second's layout.
constexpr qsizetype kPieceUnits = qsizetype{1} << 18;

}  // namespace

MemoFileActions::MemoFileActions(Dialogs& dialogs, QObject* parent)
    : QObject(parent), m_dialogs(dialogs), m_run(dialogs, ErrorWording::AsGiven) {}

MemoFileActions::~MemoFileActions() {
    for (const auto& read : m_reads) read->progress.cancelled = true;
    for (const auto& read : m_reads) {
        if (read->thread != nullptr) {
            read->thread->wait();
            delete read->thread;
        }
        delete read->dialog.data();
    }
}

void MemoFileActions::install(QWidget* memo, MemoRole role) {
    if (TakesInput(role)) {
        auto* open = new QAction(QStringLiteral("打开文件"), memo);
        open->setObjectName(kOpenActionName);
        connect(open, &QAction::triggered, this, [this, memo] {
            const QStringList paths =
                m_dialogs.chooseFilesToOpen(memo->window(), QStringLiteral("打开文件"), false,
                                            kAnyFileFirst.toString());
            if (!paths.isEmpty()) openFile(memo, paths.first());
        });
        memo->setAcceptDrops(true);
    }
    if (HoldsOutput(role)) {
        auto* save = new QAction(QStringLiteral("保存为…"), memo);
        save->setObjectName(kSaveActionName);
        connect(save, &QAction::triggered, this, [this, memo] { saveAs(memo); });
    }
    memo->installEventFilter(this);
    // Mouse, drag and drop events of a scrolling box go to its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(memo)) {
        area->viewport()->installEventFilter(this);
        if (TakesInput(role)) area->viewport()->setAcceptDrops(true);
    }
}

std::unique_ptr<QMenu> MemoFileActions::contextMenu(QWidget* memo, const QPoint& position) const {
    std::unique_ptr<QMenu> menu;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(memo)) {
        menu.reset(plain->createStandardContextMenu(position));
    } else if (auto* rich = qobject_cast<QTextEdit*>(memo)) {
        // Links are found by where they are in the document.
        const QPoint scrolled(rich->horizontalScrollBar()->value(), rich->verticalScrollBar()->value());
        menu.reset(rich->createStandardContextMenu(position + scrolled));
    } else if (auto* line = qobject_cast<QLineEdit*>(memo)) {
        menu.reset(line->createStandardContextMenu());
    } else {
        menu = std::make_unique<QMenu>();
    }
    menu->addSeparator();
    for (const QString& name : {kOpenActionName, kSaveActionName})
        if (QAction* action = ActionOf(memo, name)) menu->addAction(action);
    return menu;
}

bool MemoFileActions::eventFilter(QObject* watched, QEvent* event) {
    QWidget* memo = MemoOf(watched);
    if (memo == nullptr) return false;
    switch (event->type()) {
        case QEvent::ContextMenu: {
            const auto* request = static_cast<QContextMenuEvent*>(event);
            const std::unique_ptr<QMenu> menu = contextMenu(memo, request->pos());
            menu->exec(request->globalPos());
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::optional<QString> path = DroppedFile(drop->mimeData());
            // Text dragged in, and boxes that only show results, keep their own handling.
            if (!path || ActionOf(memo, kOpenActionName) == nullptr) return false;
            drop->acceptProposedAction();
            if (event->type() == QEvent::Drop) openFile(memo, *path);
            return true;
        }
        default:
            return false;
    }
}

void MemoFileActions::openFile(QWidget* memo, const QString& path) {
    if (QFileInfo(path).size() > kReadAtOnce) {
        readInWorker(memo, path);
        return;
    }
    m_run([&] {
        if (const std::optional<LoadedText> loaded = LoadTextFile(path)) show(memo, path, *loaded);
    });
}

void MemoFileActions::readInWorker(QWidget* memo, const QString& path) {
    const auto read = std::make_shared<Read>();
    read->memo = memo;
    read->path = path;
    Read* reading = read.get();
    read->thread = QThread::create([reading] {
        // Shown by the window's thread, through the runner.
        try {
            reading->loaded = LoadTextFile(reading->path, &reading->progress);
        } catch (...) {
            reading->error = std::current_exception();
        }
    });
    const qint64 size = std::max<qint64>(QFileInfo(path).size(), 1);
    auto* dialog = new QProgressDialog(
        QStringLiteral("正在打开 %1…").arg(QFileInfo(path).fileName()), QStringLiteral("取消"), 0,
        1000, memo->window());
    dialog->setObjectName(QStringLiteral("Progress_OpenFile"));
    dialog->setWindowTitle(kApplicationTitle.toString());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    read->dialog = dialog;
    // The dialog goes with the read, so `reading` outlives both.
    connect(dialog, &QProgressDialog::canceled, this, [reading] { reading->progress.cancelled = true; });
    auto* timer = new QTimer(dialog);
    connect(timer, &QTimer::timeout, dialog, [dialog, reading, size] {
        const qint64 done = reading->progress.bytesRead * 1000 / size;
        dialog->setValue(static_cast<int>(std::min<qint64>(done, 1000)));
    });
    timer->start(100);
    connect(read->thread, &QThread::finished, this, [this, reading] { finishRead(*reading); });
    m_reads.push_back(read);
    dialog->show();
    read->thread->start();
}

std::shared_ptr<MemoFileActions::Read> MemoFileActions::find(const Read& read) const {
    const auto found = std::find_if(m_reads.begin(), m_reads.end(),
                                    [&](const auto& each) { return each.get() == &read; });
    return found != m_reads.end() ? *found : nullptr;
}

void MemoFileActions::forget(const Read& read) {
    std::erase_if(m_reads, [&](const auto& each) { return each.get() == &read; });
}

void MemoFileActions::finishRead(Read& finished) {
    const std::shared_ptr<Read> read = find(finished);
    if (!read) return;
    read->thread->wait();
    delete read->thread;
    read->thread = nullptr;
    const bool cancelled = read->progress.cancelled || (read->dialog && read->dialog->wasCanceled());
    auto* memo = qobject_cast<QPlainTextEdit*>(read->memo.data());
    if (!cancelled && read->loaded && memo != nullptr && read->dialog &&
        read->loaded->text.size() > kPieceUnits) {
        read->previous = ReadText(*memo);
        read->writer = std::make_unique<PiecewiseMemoWriter>(*memo, std::move(read->loaded->text));
        read->dialog->setLabelText(
            QStringLiteral("正在显示 %1…").arg(QFileInfo(read->path).fileName()));
        for (QTimer* timer : read->dialog->findChildren<QTimer*>()) timer->stop();
        read->dialog->setValue(0);
        QTimer::singleShot(0, this, [this, reading = read.get()] { showNextPiece(*reading); });
        return;
    }
    // Off the list before any box opens: a box runs the event loop, and other
    // reads may finish under it.
    forget(*read);
    delete read->dialog.data();
    if (cancelled) return;
    if (read->error) {
        m_run([&] { std::rethrow_exception(read->error); });
    } else if (read->memo && read->loaded) {
        show(read->memo, read->path, *read->loaded);
    }
}

void MemoFileActions::showNextPiece(Read& showing) {
    const std::shared_ptr<Read> read = find(showing);
    if (!read) return;
    auto* memo = qobject_cast<QPlainTextEdit*>(read->memo.data());
    const bool cancelled = !read->dialog || read->dialog->wasCanceled();
    if (memo == nullptr || cancelled) {
        read->writer.reset();
        if (memo != nullptr) WriteText(*memo, read->previous);
        forget(*read);
        delete read->dialog.data();
        return;
    }
    if (!read->writer->writeNext(kPieceUnits)) {
        read->dialog->setValue(static_cast<int>(read->writer->written() * 1000 / read->writer->size()));
        QTimer::singleShot(0, this, [this, reading = read.get()] { showNextPiece(*reading); });
        return;
    }
    forget(*read);
    delete read->dialog.data();
    announce(memo, read->path, read->loaded->detection);
}

void MemoFileActions::show(QWidget* memo, const QString& path, const LoadedText& loaded) {
    WriteMemo(*memo, loaded.text);
    announce(memo, path, loaded.detection);
}

void MemoFileActions::announce(QWidget* memo, const QString& path, const Detection& found) {
    const QString detection = DetectionText(path, found);
    memo->setToolTip(detection);
    QToolTip::showText(memo->mapToGlobal(memo->rect().center()), detection, memo);
}

void MemoFileActions::saveAs(QWidget* memo) {
    const std::optional<SaveTarget> target = m_dialogs.chooseSaveTarget(memo->window());
    if (!target) return;
    m_run([&] { SaveTextFile(target->path, MemoText(*memo), target->encoding); });
}

}  // namespace marvessa
