#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/Dialogs.h"

// Resources in a static library are only linked in when something refers to them.
static void InitThemeResources() {
    Q_INIT_RESOURCE(themes);
}

namespace marvessa {

std::optional<QString> BuiltInTheme(const QString& name) {
    InitThemeResources();
    const QString fileName = name + QStringLiteral(".qss");
    // Match against the listing so that a name can never reach outside the themes.
    if (!QDir(QStringLiteral(":/themes")).entryList(QDir::Files).contains(fileName)) {
        return std::nullopt;
    }
    QFile file(QStringLiteral(":/themes/") + fileName);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

bool ApplyTheme(QApplication& application, const QString& name, Dialogs& dialogs) {
    const std::optional<QString> styleSheet = BuiltInTheme(name);
    if (!styleSheet) {
        dialogs.showStartupError(QStringLiteral("Style '%1' not found").arg(name));
        return false;
    }
    application.setStyleSheet(*styleSheet);
    return true;
}

bool InstallQtChineseTranslations(QApplication& application) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

}  // namespace marvessa
