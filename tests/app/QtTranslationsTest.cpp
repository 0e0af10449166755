// Qt's own texts in the window's language: a box's context menu and the
// file dialog's buttons come from qtbase_zh_CN, which start-up loads.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>
#include <memory>

#include "app/Startup.h"

// Installs the Chinese translations on the application, then checks a line edit's context menu and
// two direct lookups for Chinese characters. Installation has to come first, because the menu
// takes its texts when it is created.
class QtTranslationsTest : public QObject {
    Q_OBJECT

  private slots:
    void contextMenusAndDialogsAreChinese();
};

namespace {

// One character from U+4E00 to U+9FFF is enough, so entries that also hold Latin shortcut letters
// pass.
bool HasChinese(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
    return false;
}

}  // namespace

void QtTranslationsTest::contextMenusAndDialogsAreChinese() {
    QVERIFY(marvessa::InstallQtChineseTranslations(*qApp));
    QLineEdit edit(QStringLiteral("text"));
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList entries;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) entries << action->text();
    // With no entries the loop below would pass without checking anything.
    QVERIFY(!entries.isEmpty());
    for (const QString& entry : entries) QVERIFY2(HasChinese(entry), qPrintable(entry));
    QVERIFY(HasChinese(QCoreApplication::translate("QFileDialog", "Look in:")));
    QVERIFY(HasChinese(QCoreApplication::translate("QPlatformTheme", "Cancel")));
}

QTEST_MAIN(QtTranslationsTest)
#include "QtTranslationsTest.moc"
