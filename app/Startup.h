#pragma once

#include <QString>
#include <optional>

class QApplication;

namespace marvessa {

class Dialogs;

// The style sheet of a theme built into the program, looked up by its name.
std::optional<QString> BuiltInTheme(const QString& name);

// Applies the named built-in theme. When there is none of that name, shows
// "Style '<name>' not found" and leaves the default look; returns whether the
// theme was applied.
bool ApplyTheme(QApplication& application, const QString& name, Dialogs& dialogs);

// Qt's own texts (context menus, file dialogs, buttons) in Chinese, from the
// translations Qt installs; answers whether they were found. Without them
// those texts stay in English, and nothing else changes.
bool InstallQtChineseTranslations(QApplication& application);

}  // namespace marvessa
