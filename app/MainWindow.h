#pragma once

#include <QStringView>
#include <QWidget>
#include <memory>

#include "app/Dialogs.h"
#include "app/HandlerRunner.h"

namespace Ui {
class MainWindow;
}

namespace marvessa {

class BackgroundJobs;

// The first half of the window caption: the application title.
inline constexpr QStringView kProductTitle = kApplicationTitle;
// Names the product in the update page's query, ahead of the version text.
inline constexpr QStringView kProductCode = u"Tessaril";

// The one main window: the caption, the window's own buttons and the tab
// bar, whose tabs (app/tabs/, listed in Tabs.cpp) hold their own handlers.
class MainWindow final : public QWidget {
    Q_OBJECT
  public:
    // Builds every control from MainWindow.ui, then runs initializeProduct.
    explicit MainWindow(Dialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

  public slots:
    // Sets the caption: the product title followed by the version text.
    void initializeProduct();
    void closeWindow();
    void openUpdatePage();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void addTabs();
    void installFileActions();

    std::unique_ptr<Ui::MainWindow> m_ui;
    Dialogs& m_dialogs;
    // The window's own buttons' handlers.
    HandlerRunner m_run;
    // Long handlers' work; a child of the window, stopped before it goes.
    BackgroundJobs* m_jobs = nullptr;
    bool m_centred = false;
};

}  // namespace marvessa
