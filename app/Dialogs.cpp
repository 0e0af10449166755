#include "app/Dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace marvessa {

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
    return message;
}

void MessageBoxDialogs::showError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void MessageBoxDialogs::showMessage(const QString& text) {
    // No owner: a box without one is centred on the screen.
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kApplicationTitle), text,
                    QMessageBox::Ok);
    box.exec();
}

void MessageBoxDialogs::showStartupError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), text,
                    QMessageBox::Close);
    box.exec();
}

}  // namespace marvessa
