#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

#include "app/TextFileSaving.h"

class QWidget;

namespace marvessa {

// The application title: caption of every box and first half of the window caption.
inline constexpr QStringView kApplicationTitle = u"Marvessa";

// Where a box's text is to be saved, and how.
struct SaveTarget {
    QString path;
    SavedEncoding encoding = SavedEncoding::Utf8;
};

// The boxes the window shows. Tests install a capturing implementation so no
// modal dialog ever opens under them.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // The box of a failed handler; the text is already what the box shows.
    virtual void showError(const QString& text) = 0;
    // A tab's own information box.
    virtual void showMessage(const QString& text) = 0;
    // A start-up failure, before the window exists.
    virtual void showStartupError(const QString& text) = 0;
    // The files the user picks to read, one or `several`; none when cancelled.
    // Boxes that never pick files answer none, as if cancelled.
    virtual QStringList chooseFilesToOpen(QWidget* parent, const QString& caption, bool several);
    // The file a box's text is saved in and its encoding; none when cancelled.
    virtual std::optional<SaveTarget> chooseSaveTarget(QWidget* parent);
    // A file to write, new or one the user agreed to replace; none when
    // cancelled.
    virtual std::optional<QString> chooseFileToWrite(QWidget* parent, const QString& caption,
                                                     const QString& suggested);
};

// What the error box shows for an error's message: a "." is appended when the
// last character sorts after ".".
QString ErrorBoxText(const QString& message);

// What the error box shows for a fault of the program itself (anything but
// an OperationError): says so, so that it is not taken for a mistake in the
// input, and gives the detail.
QString InternalErrorBoxText(const QString& detail);

// QMessageBox- and QFileDialog-based boxes for the running program.
class MessageBoxDialogs final : public Dialogs {
  public:
    void showError(const QString& text) override;
    void showMessage(const QString& text) override;
    void showStartupError(const QString& text) override;
    QStringList chooseFilesToOpen(QWidget* parent, const QString& caption, bool several) override;
    std::optional<SaveTarget> chooseSaveTarget(QWidget* parent) override;
    std::optional<QString> chooseFileToWrite(QWidget* parent, const QString& caption,
                                             const QString& suggested) override;
};

}  // namespace marvessa
