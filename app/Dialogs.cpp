#include "app/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace marvessa {

QStringList Dialogs::chooseFilesToOpen(QWidget*, const QString&, bool) { return {}; }

std::optional<SaveTarget> Dialogs::chooseSaveTarget(QWidget*) { return std::nullopt; }

std::optional<QString> Dialogs::chooseFileToWrite(QWidget*, const QString&, const QString&) { return std::nullopt; }

QString ErrorBoxText(const QString& message) {
    // "Bad key" ends above U+002E and becomes "Bad key."; "Stop!" stays, as "!" is U+0021. back()
    // needs a character, so the empty check comes first.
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

QStringList MessageBoxDialogs::chooseFilesToOpen(QWidget* parent, const QString& caption,
                                                 bool several) {
    const QString filters = QStringLiteral("所有文件 (*);;文本文件 (*.txt)");
    if (several) return QFileDialog::getOpenFileNames(parent, caption, QString(), filters);
    const QString path = QFileDialog::getOpenFileName(parent, caption, QString(), filters);
    // getOpenFileName gives an empty string on cancel; wrapped in a list it would pass for a
    // chosen file.
    return path.isEmpty() ? QStringList() : QStringList{path};
}

std::optional<SaveTarget> MessageBoxDialogs::chooseSaveTarget(QWidget* parent) {
    // The encoding is chosen with the file type, in the same dialog.
    static const std::pair<SavedEncoding, const char*> kTypes[] = {
        {SavedEncoding::Utf8, "UTF-8 文本 (*.txt)"},
        {SavedEncoding::Utf8WithBom, "UTF-8 带 BOM 文本 (*.txt)"},
        {SavedEncoding::Gbk, "GBK 文本 (*.txt)"},
    };
    QStringList filters;
    for (const auto& [encoding, filter] : kTypes) filters << QString::fromUtf8(filter);
    QFileDialog dialog(parent, QStringLiteral("保存为"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // filters was filled in the order of kTypes, so index 1 means UTF-8 with BOM. A filter not
    // found gives -1 and falls back to entry 0.
    const qsizetype type = filters.indexOf(dialog.selectedNameFilter());
    return SaveTarget{dialog.selectedFiles().first(), kTypes[type < 0 ? 0 : type].first};
}

std::optional<QString> MessageBoxDialogs::chooseFileToWrite(QWidget* parent, const QString& caption,
                                                            const QString& suggested) {
    // The dialog asks before it takes the name of an existing file.
    const QString path = QFileDialog::getSaveFileName(parent, caption, suggested,
                                                      QStringLiteral("所有文件 (*)"));
    if (path.isEmpty()) return std::nullopt;
    return path;
}

}  // namespace marvessa
