/*
 * Lets text boxes load a file into themselves and save their text to one. Setting up a box hangs
 * named actions on it as direct children and filters its events; the context menu and the drop
 * handling later look those names up to learn what the box can do, so no list of boxes is kept. A
 * menu choice and a dropped file lead to the same loading job, which writes the text first and
 * then shows the detected encoding. Loading and saving both go through m_run.
 */
#include "app/MemoFileActions.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/BackgroundJobs.h"
#include "app/ControlText.h"
#include "app/Dialogs.h"
#include "app/PiecewiseWrites.h"
#include "app/TextFileLoading.h"
#include "app/TextFileSaving.h"

namespace marvessa {
namespace {

const QString kOpenActionName = QStringLiteral("Action_OpenFile");
const QString kSaveActionName = QStringLiteral("Action_SaveAs");

QAction* ActionOf(const QWidget* memo, const QString& name) {
    // Null when the box's role did not give it that action; callers use this as the test of the
    // role.
    return memo->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// The box an event of it or of its viewport belongs to.
QWidget* MemoOf(QObject* watched) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return nullptr;
    // Comparing with viewport() keeps other children of a scroll area, such as a scroll bar's
    // container, from passing for the box. The actions hang on the area, not on its viewport, so
    // lookups need the area.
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
        // toPlainText separates lines with a bare LF, so each one gains a CR: "a", LF, "b" is
        // three units and comes back as four.
        for (const QChar unit : rich->toPlainText()) {
            if (unit == u'\n') text += u'\r';
            text += unit.unicode();
        }
        return text;
    }
    return {};
}

void WriteMemo(QWidget& memo, const QString& text) {
    // The view borrows the string's buffer, so it must not outlive `text`; the explicit length
    // keeps any embedded null units.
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
    // A confidence of 0.999 gives 99.9 and is shown as 99; only a full 1.0 reaches 100.
    return QStringLiteral("%1：%2，可信度 %3%")
        .arg(QFileInfo(path).fileName(),
             QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())))
        .arg(static_cast<int>(std::floor(detection.confidence * 100)));
}

}  // namespace

MemoFileActions::MemoFileActions(Dialogs& dialogs, BackgroundJobs& jobs, QObject* parent)
    : QObject(parent), m_dialogs(dialogs), m_run(dialogs, ErrorWording::AsGiven), m_jobs(jobs) {}

void MemoFileActions::install(QWidget* memo, MemoRole role) {
    // The two role tests are independent, so a box for both input and output gets both actions.
    // Each action is a child of its box and goes with it, which is why the handlers can hold the
    // bare pointer.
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
    // Boxes that only hold results need the filter too: their "保存为…" entry appears only through
    // the context menu built there.
    memo->installEventFilter(this);
    // Mouse, drag and drop events of a scrolling box go to its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(memo)) {
        area->viewport()->installEventFilter(this);
        if (TakesInput(role)) area->viewport()->setAcceptDrops(true);
    }
}

std::unique_ptr<QMenu> MemoFileActions::contextMenu(QWidget* memo, const QPoint& position) const {
    // The caller owns the menu, but the file actions in it still belong to the box: deleting the
    // menu leaves them ready for the next one.
    std::unique_ptr<QMenu> menu;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(memo)) {
        menu.reset(plain->createStandardContextMenu(position));
    } else if (auto* rich = qobject_cast<QTextEdit*>(memo)) {
        // Links are found by where they are in the document.
        const QPoint scrolled(rich->horizontalScrollBar()->value(), rich->verticalScrollBar()->value());
        // With the text scrolled down by 200 pixels, a click at y = 30 has to be looked up at y =
        // 230.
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
            // exec returns once the menu is closed, so the menu can be deleted at the end of this
            // block. Returning true then keeps the box from opening its own standard menu as well.
            menu->exec(request->globalPos());
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            // The cast holds for all three cases, as Qt derives the drag enter and drag move
            // events from QDropEvent.
            auto* drop = static_cast<QDropEvent*>(event);
            const std::optional<QString> path = DroppedFile(drop->mimeData());
            // Text dragged in, and boxes that only show results, keep their own handling.
            if (!path || ActionOf(memo, kOpenActionName) == nullptr) return false;
            drop->acceptProposedAction();
            // Enter and move events are accepted as well, since Qt delivers no drop to a widget
            // that refused the drag, but only the drop itself opens the file.
            if (event->type() == QEvent::Drop) openFile(memo, *path);
            return true;
        }
        default:
            return false;
    }
}

// A file has no more UTF-16 units than bytes: a short one is read at once,
// a long one as a job of the box's tab, its text going into the box a piece
// at a time.
void MemoFileActions::openFile(QWidget* memo, const QString& path) {
    // The size serves only to choose between reading at once and a job. Negative values are cut to
    // 0 before the cast, which would turn them into a huge count.
    const auto size = static_cast<size_t>(std::max<qint64>(QFileInfo(path).size(), 0));
    m_run([&] {
        m_jobs.start<std::optional<LoadedText>>(
            memo, size, [path](JobProgress& progress) { return LoadTextFile(path, &progress); },
            [this, memo = QPointer(memo), path](std::optional<LoadedText> loaded) {
                // The box can be destroyed while the file is being read; the QPointer is then null
                // and the result is dropped.
                if (!loaded || !memo) return JobOutput{};
                // The detection is copied out here because the text is moved from `loaded` below.
                // The box is checked again when this runs, as it may go while the text is being
                // written.
                auto announce = [this, memo, path, detection = loaded->detection] {
                    if (memo) this->announce(memo, path, detection);
                };
                // TextOutput writes only to these two classes; for a QTextEdit it would return an
                // output without any write, so that box gets its text in one step below.
                if (qobject_cast<QPlainTextEdit*>(memo.data()) || qobject_cast<QLineEdit*>(memo.data()))
                    return TextOutput(*memo, ToU16(loaded->text), std::move(announce));
                return JobOutput{.apply = [memo, text = std::move(loaded->text)] {
                                     if (memo) WriteMemo(*memo, text);
                                 },
                                 .afterwards = std::move(announce)};
            },
            m_run);
    });
}

void MemoFileActions::announce(QWidget* memo, const QString& path, const Detection& found) {
    const QString detection = DetectionText(path, found);
    memo->setToolTip(detection);
    // Shows the tip at the middle of the box at once; the tool tip set above remains for later
    // hovering.
    QToolTip::showText(memo->mapToGlobal(memo->rect().center()), detection, memo);
}

void MemoFileActions::saveAs(QWidget* memo) {
    const std::optional<SaveTarget> target = m_dialogs.chooseSaveTarget(memo->window());
    // No target means nothing is read or written.
    if (!target) return;
    m_run([&] { SaveTextFile(target->path, MemoText(*memo), target->encoding); });
}

}  // namespace marvessa
