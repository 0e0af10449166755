#pragma once

#include <QString>
#include <QStringView>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/Dialogs.h"

namespace Ui {
class MainWindow;
}

namespace marvessa {

class BackgroundJobs;
struct Operation;
struct OperationOptions;

// The first half of the window caption: the application title.
inline constexpr QStringView kProductTitle = kApplicationTitle;
// Names the product in the update page's query, ahead of the version text.
inline constexpr QStringView kProductCode = u"Tessaril";

// The one main window. Each slot is the handler of one control event and is
// named after it; the handlers live in app/tabs/, one file per group of tabs.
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
    // DES and AES
    void encryptDes();
    void decryptDes();
    void encryptAes();
    void decryptAes();
    // Base64, URL, Unicode escapes
    void encodeBase64();
    void decodeBase64();
    void encodeUrl();
    void decodeUrl();
    void escapeUnicode();
    void unescapeUnicode();
    // Simplified/traditional, reversal, letter case, pinyin
    void convertToTraditional();
    void convertToSimplified();
    void reverseUpperText();
    void reverseLowerText();
    void lowerCase();
    void upperCase();
    void pinyinInitials();
    void pinyinInitialsLower();
    void fullPinyin();
    // Digests
    void updateDigests();
    void digestMd5();
    void digestMd4();
    void digestSha1();
    // "其他"
    void appendAreaPositionCodes();
    void showAreaPositionCharacter();
    void escapeUtf8();
    void unescapeUtf8();
    void escapeUnits();
    void unescapeUnits();
    // "乱码恢复"
    void repairMojibake();
    void showRepairCandidate();
    void copyRepairedText();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void connectHandlers();
    void addExtraTabs();
    void installFileActions();
    // Runs one handler. An error ends it and is shown in the error box: an
    // OperationError (the input's fault) by its message, anything else as an
    // internal error of the program. Whatever the handler already wrote
    // stays, and the window goes on.
    void runHandler(const std::function<void()>& handler);
    // The same for the newer tabs, whose error boxes are in Chinese.
    void runHandlerInChinese(const std::function<void()>& handler);
    void runHandler(const std::function<void()>& handler, bool inChinese);
    // The common handler: the operation on the source box's text into the
    // target box, off the window's thread when the text is long.
    void runOperation(QWidget& button, const Operation& operation, const QWidget& source,
                      QWidget& target);
    void runOperation(QWidget& button, const Operation& operation, const QWidget& source,
                      QWidget& target, OperationOptions options);

    std::unique_ptr<Ui::MainWindow> m_ui;
    Dialogs& m_dialogs;
    // Long handlers' work; a child of the window, stopped before it goes.
    BackgroundJobs* m_jobs = nullptr;
    bool m_centred = false;
    // The text the candidates of "乱码恢复" were found for.
    std::u16string m_garbledText;
};

}  // namespace marvessa
