#include "app/Dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace marvessa {

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
    return message;
}

QString InternalErrorBoxText(const QString& detail) {
    return ErrorBoxText(QStringLiteral("程序内部错误（不是输入的问题）：") + detail);
}

void MessageBoxDialogs::showError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, kApplicationTitle.toString(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void MessageBoxDialogs::showMessage(const QString& text) {
    // No owner: a box without one is centred on the screen.
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle.toString(), text, QMessageBox::Ok);
    box.exec();
}

void MessageBoxDialogs::showStartupError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, kApplicationTitle.toString(), text, QMessageBox::Close);
    box.exec();
}

}  // namespace marvessa
