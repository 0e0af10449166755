#include <QApplication>

#include "app/Dialogs.h"
#include "app/MainWindow.h"
#include "app/Startup.h"

int main(int argc, char* argv[]) {
    // 1. This build binds no external digest provider: the built-in MD4 and
    //    MD5 always run, so there is nothing to try here.

    // 2. The widget toolkit.
    QApplication application(argc, argv);

    // Qt's own menus and dialogs speak the window's language.
    marvessa::InstallQtChineseTranslations(application);

    // 3. Every top-level Qt window has its own taskbar entry; the main window is one.

    // 4. The built-in theme, or the default look after saying it is missing.
    marvessa::MessageBoxDialogs dialogs;
    marvessa::ApplyTheme(application, QStringLiteral("Luna"), dialogs);

    // 5. The application title. Not the display name: on X11 Qt would append
    //    that to the window caption.
    QApplication::setApplicationName(marvessa::kApplicationTitle.toString());

    // 6. The window with every control; its constructor runs initializeProduct.
    marvessa::MainWindow form(dialogs);

    // 7. Show it and run until it closes.
    form.show();
    return application.exec();
}
