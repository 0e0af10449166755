#include "app/MainWindow.h"

#include <QFont>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <limits>

#include "app/BackgroundJobs.h"
#include "app/ControlText.h"
#include "app/Dialogs.h"
#include "app/MemoFileActions.h"
#include "app/OperationJob.h"
#include "app/PublisherAddress.h"
#include "app/WindowMessages.h"
#include "app/tabs/StandardCipherTab.h"
#include "app/tabs/StandardDigestTab.h"
#include "app/tabs/AmountWidthTab.h"
#include "app/tabs/PublicKeyTab.h"
#include "app/tabs/FileEncodingTab.h"
#include "app/tabs/PhraseConversionTab.h"
#include "app/tabs/PinyinTab.h"
#include "ciphers/AesText.h"
#include "ciphers/DesText.h"
#include "common/Errors.h"
#include "common/Version.h"
#include "operations/Operation.h"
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
    font.setStyleHint(QFont::Serif);
    return font;
}

}  // namespace

MainWindow::MainWindow(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::MainWindow>()),
      m_dialogs(dialogs) {
    setFont(WindowFont());
    m_ui->setupUi(this);
    m_jobs = new BackgroundJobs([this](const std::function<void()>& handler) { runHandler(handler); },
                                this);
    addExtraTabs();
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
    m_ui->Label1->setText(PublisherHost(PublisherAddress()));
    m_ui->Edit_DES->setText(ToQString(kDesTabDefaultKey));
    m_ui->Edit_AES->setText(ToQString(kAesTabDefaultKey));
    // The chain in words needs room; the score does not.
    m_ui->RepairCandidateList->setColumnWidth(0, 300);
    m_ui->RepairCandidateList->setColumnWidth(1, 50);
    m_ui->Edit_SoftVer->setText(
        QString::fromUtf8(kVersion.data(), static_cast<qsizetype>(kVersion.size())));
    installFileActions();
    connectHandlers();
    initializeProduct();
}

// The workers end before the controls their results were for.
MainWindow::~MainWindow() { m_jobs->stopAll(); }

void MainWindow::runOperation(QWidget& button, const Operation& operation, const QWidget& source,
                              QWidget& target) {
    runOperation(button, operation, source, target, {});
}

void MainWindow::runOperation(QWidget& button, const Operation& operation, const QWidget& source,
                              QWidget& target, OperationOptions options) {
    runHandler([&] {
        StartOperation(*m_jobs, button, operation, ReadControlText(source), std::move(options), target);
    });
}

// The tabs beyond the original window's, after "乱码恢复", one a line.
void MainWindow::addExtraTabs() {
    const HandlerRunner run = [this](const std::function<void()>& handler) { runHandlerInChinese(handler); };
    const std::pair<QWidget*, const char*> tabs[] = {
        {new StandardCipherTab(*m_jobs), "标准加密"},
        {new StandardDigestTab(*m_jobs), "哈希/HMAC"},
        {new PhraseConversionTab(run, *m_jobs), "简繁转换(词汇)"},
        {new AmountWidthTab(run, *m_jobs), "金额大写/全半角"},
        {new PinyinTab(m_dialogs, *m_jobs), "拼音注音"},
        {new FileEncodingTab(m_dialogs), "文件编码"},
        {new PublicKeyTab, "非对称加密"},
    };
    for (const auto& [tab, title] : tabs) m_ui->PageControl1->addTab(tab, QString::fromUtf8(title));
}

// Every text box opens files into it or saves its text, as its role says.
void MainWindow::installFileActions() {
    auto* actions = new MemoFileActions(m_dialogs, this);
    for (const MemoRoleEntry& entry : MemoRoles())
        if (auto* memo = findChild<QWidget*>(QString::fromLatin1(entry.objectName)))
            actions->install(memo, entry.role);
}

void MainWindow::connectHandlers() {
    const auto onClick = [this](QAbstractButton* button, void (MainWindow::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, handler);
    };
    Ui::MainWindow& ui = *m_ui;
    onClick(ui.Button1, &MainWindow::closeWindow);
    onClick(ui.Button2, &MainWindow::openUpdatePage);
    onClick(ui.Button3, &MainWindow::encryptDes);
    onClick(ui.Button4, &MainWindow::decryptDes);
    onClick(ui.Button27, &MainWindow::encryptAes);
    onClick(ui.Button28, &MainWindow::decryptAes);
    onClick(ui.Button23, &MainWindow::encodeBase64);
    onClick(ui.Button24, &MainWindow::decodeBase64);
    onClick(ui.Button7, &MainWindow::encodeUrl);
    onClick(ui.Button8, &MainWindow::decodeUrl);
    onClick(ui.Button5, &MainWindow::escapeUnicode);
    onClick(ui.Button10, &MainWindow::unescapeUnicode);
    onClick(ui.Button9, &MainWindow::convertToTraditional);
    onClick(ui.Button11, &MainWindow::convertToSimplified);
    onClick(ui.Button12, &MainWindow::reverseUpperText);
    onClick(ui.Button13, &MainWindow::reverseLowerText);
    onClick(ui.Button14, &MainWindow::lowerCase);
    onClick(ui.Button15, &MainWindow::upperCase);
    onClick(ui.Button16, &MainWindow::pinyinInitials);
    onClick(ui.Button17, &MainWindow::pinyinInitialsLower);
    onClick(ui.Button26, &MainWindow::fullPinyin);
    onClick(ui.Button_Md5, &MainWindow::digestMd5);
    onClick(ui.Button_Md4, &MainWindow::digestMd4);
    onClick(ui.Button_sha1, &MainWindow::digestSha1);
    onClick(ui.Button18, &MainWindow::appendAreaPositionCodes);
    onClick(ui.Button19, &MainWindow::showAreaPositionCharacter);
    onClick(ui.Button21, &MainWindow::escapeUtf8);
    onClick(ui.Button22, &MainWindow::unescapeUtf8);
    onClick(ui.Button20, &MainWindow::escapeUnits);
    onClick(ui.Button25, &MainWindow::unescapeUnits);
    onClick(ui.RepairButton, &MainWindow::repairMojibake);
    onClick(ui.CopyRepairedTextButton, &MainWindow::copyRepairedText);
    connect(ui.RepairCandidateList, &QTreeWidget::currentItemChanged, this,
            &MainWindow::showRepairCandidate);
    // textChanged, not textEdited: typing, pasting, undo and writes all count.
    connect(ui.Edit1_MD5, &QLineEdit::textChanged, this, &MainWindow::updateDigests);
}

void MainWindow::runHandler(const std::function<void()>& handler) { runHandler(handler, false); }

void MainWindow::runHandlerInChinese(const std::function<void()>& handler) { runHandler(handler, true); }

void MainWindow::runHandler(const std::function<void()>& handler, bool inChinese) {
    try {
        handler();
    } catch (const EmptyTextError& error) {
        // Not a failure: the box just had nothing in it. Showing the message
        // may fail in turn, and that goes to the error box like any failure.
        const QString message = ToQString(error.message());
        runHandler([&] { m_dialogs.showMessage(message); });
    } catch (const OperationError& error) {
        m_dialogs.showError(
            ErrorBoxText(inChinese ? InChinese(error.message()) : ToQString(error.message())));
    } catch (const std::exception& defect) {
        m_dialogs.showError(InternalErrorBoxText(QString::fromUtf8(defect.what())));
    } catch (...) {
        m_dialogs.showError(InternalErrorBoxText(QStringLiteral("unknown exception")));
    }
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
