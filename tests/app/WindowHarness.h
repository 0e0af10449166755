#pragma once

// The window under test: a real MainWindow, shown offscreen, whose boxes are
// captured instead of opened. Controls are found by their object names.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <string>
#include <string_view>

#include "app/ControlText.h"
#include "app/Dialogs.h"
#include "app/MainWindow.h"

namespace marvessa::testing {

// Keeps the text of every box the window would have shown, in order.
class CapturingDialogs final : public Dialogs {
  public:
    void showError(const QString& text) override { errors.append(text); }
    void showMessage(const QString& text) override { messages.append(text); }
    void showStartupError(const QString& text) override { startupErrors.append(text); }
    QStringList chooseFilesToOpen(QWidget*, const QString&, bool) override { return filesToOpen; }
    std::optional<SaveTarget> chooseSaveTarget(QWidget*) override { return saveTarget; }
    std::optional<QString> chooseFileToWrite(QWidget*, const QString&, const QString&) override {
        return fileToWrite;
    }

    QStringList errors;         // error boxes of failed handlers, "." rule applied
    QStringList messages;       // information boxes
    QStringList startupErrors;  // start-up error boxes
    // What the file dialogs answer; nothing, as when cancelled, unless set.
    QStringList filesToOpen;
    std::optional<SaveTarget> saveTarget;
    std::optional<QString> fileToWrite;
};

// Drops files where a file manager would: on the viewport of a scrolling box,
// on any other widget itself. Answers whether the widget took them.
inline bool DropFiles(QWidget* widget, const QStringList& paths) {
    QWidget* target = widget;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) target = area->viewport();
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// A file's bytes; "(missing)" when it cannot be read.
inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Writes a test file into the folder and answers its path.
inline QString WriteFile(const QString& folder, const char* name, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", name);
    return path;
}

class WindowHarness {
  public:
    WindowHarness() : form(dialogs) {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) qWarning("the window was not exposed");
    }

    // The control of that name and class; fails the test when there is none.
    template <class W>
    W* control(const char* objectName) {
        W* widget = form.findChild<W*>(QString::fromLatin1(objectName));
        if (widget == nullptr) {
            QTest::qFail(qPrintable(QStringLiteral("no control %1").arg(objectName)), __FILE__,
                         __LINE__);
        }
        return widget;
    }

    // Writes and reads a memo or an edit with the window's own text rules.
    void setText(const char* objectName, std::u16string_view text) {
        if (auto* memo = form.findChild<QPlainTextEdit*>(QString::fromLatin1(objectName))) {
            WriteText(*memo, text);
        } else if (auto* edit = control<QLineEdit>(objectName)) {
            WriteText(*edit, text);
        }
    }
    void setText(const char* objectName, const QString& text) {
        setText(objectName, std::u16string_view(ToU16(text)));
    }
    std::u16string u16Text(const char* objectName) {
        if (auto* memo = form.findChild<QPlainTextEdit*>(QString::fromLatin1(objectName))) {
            return ReadText(*memo);
        }
        if (auto* edit = control<QLineEdit>(objectName)) return ReadText(*edit);
        return {};
    }
    QString text(const char* objectName) { return ToQString(u16Text(objectName)); }

    // Clicks a button with the mouse after bringing its tab to the front, as
    // a user would. Hidden buttons have only their click action.
    void click(const char* objectName) {
        auto* button = control<QAbstractButton>(objectName);
        if (button == nullptr) return;
        if (button->isHidden()) {
            button->click();
            return;
        }
        showPageOf(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QTabWidget* pageControl() { return control<QTabWidget>("PageControl1"); }

    // Whether the window has no job running or writing its result.
    bool jobsIdle() {
        QObject* jobs = form.findChild<QObject*>(QStringLiteral("BackgroundJobs"));
        return jobs == nullptr || jobs->property("idle").toBool();
    }
    // Runs the event loop until the window's jobs are done; false on a timeout.
    bool waitForJobs(int milliseconds = 60000) {
        return QTest::qWaitFor([this] { return jobsIdle(); }, milliseconds);
    }

    // Brings to the front the tab that holds the widget.
    void showPageOf(QWidget* widget) {
        QTabWidget* pages = pageControl();
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->widget(i)->isAncestorOf(widget)) {
                pages->setCurrentIndex(i);
                return;
            }
        }
    }

    CapturingDialogs dialogs;
    MainWindow form;
};

}  // namespace marvessa::testing
