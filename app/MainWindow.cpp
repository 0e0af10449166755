#include "app/MainWindow.h"

#include <QDesktopServices>
#include <QFont>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <limits>
#include <optional>

#include "app/BackgroundJobs.h"
#include "app/Dialogs.h"
#include "app/MemoFileActions.h"
#include "app/MemoRoles.h"
#include "app/PublisherAddress.h"
#include "app/tabs/Tabs.h"
#include "common/Version.h"
#include "ui_MainWindow.h"

namespace marvessa {

namespace {

// "宋体" is rarely installed outside Windows; the fallbacks are Song-style CJK
// faces Debian ships, so captions render as Chinese rather than boxes.
QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")});
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    // Latin and Han text need no shaping; skipping it makes laying out a
    // megabyte-long line of hex or codes several times cheaper.
    font.setStyleHint(QFont::Serif, QFont::PreferNoShaping);
    return font;
}

}  // namespace

MainWindow::MainWindow(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::MainWindow>()),
      m_dialogs(dialogs),
      m_run(dialogs, ErrorWording::AsGiven) {
    setFont(WindowFont());
    m_ui->setupUi(this);
    m_jobs = new BackgroundJobs(this);
    addTabs();
    // uic creates the pages without a parent; under a style sheet they and
    // their controls keep the application font when they join the page
    // control, so every control gets the window's font itself.
    for (QWidget* control : findChildren<QWidget*>()) control->setFont(font());
    // Lets a theme's style sheet paint the window's button-face background.
    setAttribute(Qt::WA_StyledBackground, true);
    setFixedSize(692, 485);
    // Edits hold as much as the user pastes; QLineEdit would cut at 32767.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        edit->setMaxLength(std::numeric_limits<int>::max());
    }
    m_ui->Edit_SoftVer->setText(
        QString::fromUtf8(kVersion.data(), static_cast<qsizetype>(kVersion.size())));
    installFileActions();
    connect(m_ui->Button1, &QAbstractButton::clicked, this, &MainWindow::closeWindow);
    connect(m_ui->Button2, &QAbstractButton::clicked, this, &MainWindow::openUpdatePage);
    initializeProduct();
}

// The workers end before the controls their results were for.
MainWindow::~MainWindow() { m_jobs->stopAll(); }

void MainWindow::addTabs() {
    QTabWidget& pages = *m_ui->PageControl1;
    for (const TabEntry& entry : WindowTabs()) {
        QWidget* tab = entry.make({m_dialogs, HandlerRunner(m_dialogs, entry.wording), *m_jobs});
        pages.addTab(tab, QString::fromUtf8(entry.title));
        if (entry.shownFirst) pages.setCurrentWidget(tab);
    }
}

// Every text box opens files into it or saves its text, as its tab says.
void MainWindow::installFileActions() {
    auto* actions = new MemoFileActions(m_dialogs, *m_jobs, this);
    for (QWidget* box : findChildren<QWidget*>())
        if (const std::optional<MemoRole> role = DeclaredRole(*box)) actions->install(box, *role);
}

void MainWindow::closeWindow() { close(); }

void MainWindow::openUpdatePage() {
    m_run([this] {
        // Nothing is reported when no browser takes the address.
        QDesktopServices::openUrl(QUrl(UpdateAddress(PublisherAddress(), kProductCode.toString(),
                                                     m_ui->Edit_SoftVer->text())));
    });
}

void MainWindow::initializeProduct() {
    setWindowTitle(kProductTitle.toString() + m_ui->Edit_SoftVer->text());
}

void MainWindow::showEvent(QShowEvent* event) {
    if (!m_centred && screen() != nullptr) {
        m_centred = true;
        move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frameSize(),
                                 screen()->availableGeometry())
                 .topLeft());
    }
    QWidget::showEvent(event);
}

}  // namespace marvessa
