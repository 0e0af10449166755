/*
 * Checks the main window from the outside: its look, its control texts, its tab and focus order,
 * and what its buttons do on good, empty and bad input. Nearly every test builds its own
 * WindowHarness, sets or clicks controls by object name, and compares the control texts and the
 * boxes recorded in its dialogs. Tests that need a different box behaviour or no window use the
 * program's functions directly. Control names in the data rows must match the form's object names
 * exactly. The theme tests change the style sheet of the one shared QApplication, so they put it
 * back before they end.
 */
#include <QApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>
#include <stdexcept>

#include "app/PublisherAddress.h"
#include "app/Startup.h"
#include "app/WrappingTabWidget.h"
#include "tests/app/WindowHarness.h"

using marvessa::testing::CapturingDialogs;
using marvessa::testing::WindowHarness;

namespace {

// Takes the addresses QDesktopServices::openUrl would hand to a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
  public slots:
    // QDesktopServices finds this slot by its name as a string, so a rename here must be repeated
    // in the setUrlHandler call or no address arrives.
    void open(const QUrl& url) { opened.append(url); }

  public:
    // A list rather than a single address, so that a test can also see an address opened twice.
    QList<QUrl> opened;
};

// Boxes whose information box fails with an error no handler expects, as
// anything outside the transforms' own errors might.
class FailingMessageDialogs final : public marvessa::Dialogs {
  public:
    void showError(const QString& text) override { errors.append(text); }
    // The exception leaves through the button handler that asked for the box, which is the path
    // the test wants to drive.
    void showMessage(const QString&) override {
        throw std::runtime_error("message box unavailable");
    }
    // Start-up errors go into the same list as handler errors, so a count on the list covers both
    // kinds.
    void showStartupError(const QString& text) override { errors.append(text); }

    QStringList errors;
};

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// runs first and fills a table, and the slot without that ending then runs once for each row,
// reading the columns with QFETCH. Both names must therefore change together.
class WindowTest : public QObject {
    Q_OBJECT

  private slots:
    void captionIsTitleAndVersion();
    void tabsInOrder();
    void opensOnOther();
    void fixedSizeWithoutMaximise();
    void centredOnTheScreen();
    void tabButtonsWrapAndSelectByMouse();
    void tabOrder_data();
    void tabOrder();
    void controlDefaults_data();
    void controlDefaults();
    void memoReadingJoinsLinesWithCrLf_data();
    void memoReadingJoinsLinesWithCrLf();
    void writesStopAtFirstNul_data();
    void writesStopAtFirstNul();
    void equalWriteRaisesNoChange();
    void errorBoxText_data();
    void errorBoxText();
    void handlerErrorShownAndWindowStaysUsable();
    void unexpectedHandlerErrorShownAndWindowStaysUsable();
    void emptyQuWeiInputShowsMessage_data();
    void emptyQuWeiInputShowsMessage();
    void updateAddress();
    void updateButtonOpensTheUpdateAddress();
    void aboutShowsPublisherHost();
    void missingThemeReportedAndDefaultLookKept();
    void everyControlHasWindowFontUnderTheme();
    void exitButtonCloses();
    void fileButtonsAskTheDialogs_data();
    void fileButtonsAskTheDialogs();
};

void WindowTest::captionIsTitleAndVersion() {
    WindowHarness window;
    // Title and version are joined with nothing between them: "Marvessa" and "1.01.20190908".
    QCOMPARE(window.form.windowTitle(), QStringLiteral("Marvessa1.01.20190908"));
    QCOMPARE(marvessa::kProductTitle.toString(), QStringLiteral("Marvessa"));
    // The product code differs from the title; it is the code, not the title, that goes into the
    // update address.
    QCOMPARE(marvessa::kProductCode.toString(), QStringLiteral("Tessaril"));
}

void WindowTest::tabsInOrder() {
    // Each entry pairs a page's object name with its caption, and its place in the array is the
    // tab index. Other tests rely on these indexes: TabSheet11 is 9, TabSheet9 is 10 and TabSheet2
    // is 11. A tab inserted before them shifts those numbers.
    const std::pair<const char*, QString> expected[] = {
        {"TabSheet1", QStringLiteral("DES文本加密解密")},
        {"TabSheet12", QStringLiteral("AES文本加密解密")},
        {"TabSheet10", QStringLiteral("Base64加密解密")},
        {"TabSheet3", QStringLiteral("Url编码解码")},
        {"TabSheet4", QStringLiteral("Unicode转换中文")},
        {"TabSheet5", QStringLiteral("汉字简繁转换")},
        {"TabSheet6", QStringLiteral("文本反转")},
        {"TabSheet7", QStringLiteral("字母大小转换")},
        {"TabSheet8", QStringLiteral("汉字转拼音")},
        {"TabSheet11", QStringLiteral("MD5、SHA1加密")},
        {"TabSheet9", QStringLiteral("其他")},
        {"TabSheet2", QStringLiteral("关于")},
        {"RepairPage", QStringLiteral("乱码恢复")},
        {"StandardCipherTab", QStringLiteral("标准加密")},
        {"StandardDigestTab", QStringLiteral("哈希/HMAC")},
        {"PhraseConversionTab", QStringLiteral("简繁转换(词汇)")},
        {"AmountWidthTab", QStringLiteral("金额大写/全半角")},
        {"PinyinTab", QStringLiteral("拼音注音")},
        {"FileEncodingTab", QStringLiteral("文件编码")},
        {"PublicKeyTab", QStringLiteral("非对称加密")},
    };
    WindowHarness window;
    QTabWidget* pages = window.pageControl();
    // QCOMPARE leaves the function when it fails, so with a surplus tab the loop never reads past
    // the end of the array.
    QCOMPARE(pages->count(), int(std::size(expected)));
    for (int i = 0; i < pages->count(); ++i) {
        QCOMPARE(pages->widget(i)->objectName(), QString::fromLatin1(expected[i].first));
        QCOMPARE(pages->tabText(i), expected[i].second);
    }
}

void WindowTest::opensOnOther() {
    WindowHarness window;
    // Indexes start at 0, so 10 is the eleventh tab; the name check below catches a reordering
    // that keeps the number.
    QCOMPARE(window.pageControl()->currentIndex(), 10);
    QCOMPARE(window.pageControl()->currentWidget()->objectName(), QStringLiteral("TabSheet9"));
}

void WindowTest::fixedSizeWithoutMaximise() {
    WindowHarness window;
    QCOMPARE(window.form.size(), QSize(692, 485));
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    QCOMPARE(window.form.minimumSize(), QSize(692, 485));
    QCOMPARE(window.form.maximumSize(), QSize(692, 485));
    const Qt::WindowFlags flags = window.form.windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    // A window of its own (with a taskbar entry), not a dialog or tool window.
    QCOMPARE(window.form.windowType(), Qt::Window);
    QVERIFY(window.form.parentWidget() == nullptr);
    // Positions are relative to each control's parent. The tabs end at y 433, the button row runs
    // from 435 to 460, and the status bar starts at 466 and is 19 high, which ends exactly at the
    // window height of 485.
    QCOMPARE(window.control<QWidget>("PageControl1")->geometry(), QRect(0, 0, 692, 433));
    QCOMPARE(window.control<QStatusBar>("StatusBar1")->geometry(), QRect(0, 466, 692, 19));
    QCOMPARE(window.control<QWidget>("Button1")->geometry(), QRect(585, 435, 75, 25));
    QCOMPARE(window.control<QWidget>("Button2")->geometry(), QRect(495, 435, 75, 25));
    QCOMPARE(window.control<QWidget>("Edit_SoftVer")->geometry(), QRect(210, 439, 121, 20));
}

void WindowTest::centredOnTheScreen() {
    WindowHarness window;
    QVERIFY(window.form.isVisible());
    QScreen* screen = window.form.screen();
    QVERIFY(screen != nullptr);
    // The frame geometry includes the title bar and borders, and the available geometry leaves out
    // areas such as a taskbar.
    const QPoint offset =
        window.form.frameGeometry().center() - screen->availableGeometry().center();
    // Centres are whole pixels, so halving odd sizes can shift them a little. The two distances
    // are added: an offset of 1,1 gives 2 and passes, while 2,1 gives 3 and fails.
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("off centre by %1,%2").arg(offset.x()).arg(offset.y())));
}

// Eighteen captions do not fit in one row: the buttons wrap, stay inside the
// bar, leave each page room for its two boxes, and a click on a button
// selects its tab.
void WindowTest::tabButtonsWrapAndSelectByMouse() {
    WindowHarness window;
    // The cast gives null when the tab widget still has a plain QTabBar, and the next check then
    // ends the test.
    auto* bar = qobject_cast<marvessa::ButtonRowsTabBar*>(window.pageControl()->tabBar());
    QVERIFY(bar != nullptr);
    // A smaller top means a higher row, so button 0 above button 11 proves there are at least two
    // rows.
    QVERIFY(bar->buttonRect(0).top() < bar->buttonRect(11).top());
    for (int i = 0; i < bar->count(); ++i) {
        QVERIFY(bar->rect().contains(bar->buttonRect(i)));
    }
    QWidget* page = window.pageControl()->currentWidget();
    QVERIFY2(page->height() >= 378 && page->width() >= 684,
             qPrintable(QStringLiteral("page is %1x%2").arg(page->width()).arg(page->height())));
    // The window opens on tab 10, so 10 comes last: by then tab 11 is in front, and every click in
    // the list has to change the current tab to pass.
    for (const int index : {0, 9, 11, 10}) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(index).center());
        QCOMPARE(window.pageControl()->currentIndex(), index);
    }
}

void WindowTest::tabOrder_data() {
    QTest::addColumn<QStringList>("order");
    // Edit_SoftVer is hidden but still belongs in this row, because the focus chain also holds
    // widgets that are not visible.
    QTest::newRow("window") << QStringList{"Button1", "Edit_SoftVer", "Button2", "PageControl1"};
    QTest::newRow("DES") << QStringList{"Memo_E_DES", "Button3", "Button4", "Edit_DES",
                                        "Memo_D_DES"};
    QTest::newRow("AES") << QStringList{"Memo1_AES", "Memo2_AES", "Button27", "Edit_AES",
                                        "Button28"};
    QTest::newRow("reversal") << QStringList{"Memo1_txtfanzhuan", "Memo2_txtfanzhuan", "Button12",
                                             "Button13"};
    QTest::newRow("letter case") << QStringList{"Memo1_ZiMu", "Memo2_ZiMu", "Button14", "Button15"};
    // The large-letter results come first and the "_small" ones after them, with the SHA1 edit
    // closing each group.
    QTest::newRow("digests") << QStringList{
        "Edit1_MD5",          "Edit2_MD5_32",       "Edit2_MD5_16",       "Edit2_MD4_32",
        "Edit2_MD4_16",       "Edit_sha1",          "Edit2_MD5_32_small", "Edit2_MD5_16_small",
        "Edit2_MD4_32_small", "Edit2_MD4_16_small", "Edit_sha1_small"};
    QTest::newRow("mojibake") << QStringList{"GarbledTextMemo", "RepairButton",
                                             "CopyRepairedTextButton", "RepairCandidateList",
                                             "RepairedTextMemo"};
}

// The keyboard visits the listed controls in this order (other widgets in
// the focus chain, such as a memo's viewport, do not count).
void WindowTest::tabOrder() {
    QFETCH(QStringList, order);
    WindowHarness window;
    QWidget* widget = window.control<QWidget>(qPrintable(order.front()));
    QStringList visited{order.front()};
    // The focus chain is a ring, so a control missing from it would keep the walk going round; the
    // limit of 1000 steps guarantees an end even then.
    for (int steps = 0; steps < 1000 && visited.size() < order.size(); ++steps) {
        widget = widget->nextInFocusChain();
        // Names are added as they are met, without looking for the expected next one. If A, B, C
        // is expected and the chain runs A, C, B, the list becomes A, C, B and the comparison
        // fails. If B is missing, the walk comes back to A and collects A, C, A.
        if (order.contains(widget->objectName())) visited.append(widget->objectName());
    }
    QCOMPARE(visited, order);
}

void WindowTest::controlDefaults_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");
    const QString memo = QStringLiteral("QPlainTextEdit");
    const QString edit = QStringLiteral("QLineEdit");
    const QString button = QStringLiteral("QPushButton");
    const QString label = QStringLiteral("QLabel");
    // The control's object name serves as the row's tag, and controlDefaults() reads it back from
    // there instead of from a column.
    const auto row = [](const char* name, const QString& className, const QString& text,
                        bool visible = true) {
        QTest::newRow(name) << className << text << visible;
    };
    // One label carries both captions of a digest line, and these 45 spaces push the second one
    // over its edit. The number depends on the width of a space in the window's font.
    const QString gap(45, u' ');
    row("Button1", button, QStringLiteral("退出"));
    row("Button2", button, QStringLiteral("软件更新"));
    row("Edit_SoftVer", edit, QStringLiteral("1.01.20190908"), false);
    // DES and AES
    row("Memo_E_DES", memo, {});
    row("Label2", label, QStringLiteral("密匙"));
    row("Edit_DES", edit, QStringLiteral("58026"));
    row("Button3", button, QStringLiteral("加密↓"));
    row("Button4", button, QStringLiteral("解密↑"));
    row("Memo_D_DES", memo, {});
    row("Memo1_AES", memo, {});
    row("Label5", label, QStringLiteral("密匙"));
    row("Edit_AES", edit, QStringLiteral("906718"));
    row("Button27", button, QStringLiteral("加密↓"));
    row("Button28", button, QStringLiteral("解密↑"));
    row("Memo2_AES", memo, {});
    // Encodings
    row("Memo1_Base64", memo, {});
    row("Memo2_Base64", memo, {});
    row("Button23", button, QStringLiteral("加密"));
    row("Button24", button, QStringLiteral("解密"));
    row("Memo_1_URLEncode", memo, {});
    row("Memo_2_URLEncode", memo, {});
    row("Button7", button, QStringLiteral("编码"));
    row("Button8", button, QStringLiteral("解码"));
    row("Memo1_UnicodeCN", memo, {});
    row("Memo2_UnicodeCN", memo, {});
    row("Button5", button, QStringLiteral("中文转Unicode"));
    row("Button10", button, QStringLiteral("Unicode转中文"));
    // Chinese text and plain text tabs
    row("Memo_J", memo, {});
    row("Memo_F", memo, {});
    row("Button9", button, QStringLiteral("简转繁"));
    row("Button11", button, QStringLiteral("繁转简"));
    row("Memo1_txtfanzhuan", memo, {});
    row("Memo2_txtfanzhuan", memo, {});
    row("Button12", button, QStringLiteral("文本反转↓"));
    row("Button13", button, QStringLiteral("文本反转↑"));
    row("Memo1_ZiMu", memo, {});
    row("Memo2_ZiMu", memo, {});
    row("Button14", button, QStringLiteral("大写转小写"));
    row("Button15", button, QStringLiteral("小写转大写"));
    row("Memo1_py", memo, QStringLiteral("中国人"));
    row("Memo2_py", memo, {});
    row("Button16", button, QStringLiteral("获取首字母(大写)"));
    row("Button17", button, QStringLiteral("获取首字母(小写)"));
    row("Button26", button, QStringLiteral("批量转全拼"));
    // Digests
    row("Edit1_MD5", edit, {});
    row("Label3", label, QStringLiteral("MD5 32位(大写)") + gap + QStringLiteral("(小写) "));
    row("Label4", label, QStringLiteral("MD5 16位(大写)") + gap + QStringLiteral("(小写) "));
    row("Label7", label, QStringLiteral("MD4 32位(大写)") + gap + QStringLiteral("(小写) "));
    row("Label8", label, QStringLiteral("MD4 16位(大写)") + gap + QStringLiteral("(小写) "));
    row("Label9", label, QStringLiteral("SHA1 40位(大写)") + gap + QStringLiteral("(小写) "));
    for (const char* name :
         {"Edit2_MD5_32", "Edit2_MD5_32_small", "Edit2_MD5_16", "Edit2_MD5_16_small",
          "Edit2_MD4_32", "Edit2_MD4_32_small", "Edit2_MD4_16", "Edit2_MD4_16_small", "Edit_sha1",
          "Edit_sha1_small"}) {
        row(name, edit, {});
    }
    // The three digest buttons are never seen, and their captions are simply their object names.
    // The harness triggers such hidden buttons through click() instead of the mouse.
    row("Button_Md5", button, QStringLiteral("Button_Md5"), false);
    row("Button_Md4", button, QStringLiteral("Button_Md4"), false);
    row("Button_sha1", button, QStringLiteral("Button_sha1"), false);
    // "其他"
    row("Edit1_QuWeiMa", edit, {});
    row("Edit2_QuWeiMa", edit, {});
    row("Button18", button, QStringLiteral("汉字→位码"));
    row("Button19", button, QStringLiteral("汉字←位码"));
    row("Edit1_utf8", edit, {});
    row("Edit2_utf8", edit, {});
    row("Button21", button, QStringLiteral("GB2312→Utf-8"));
    row("Button22", button, QStringLiteral("GB2312←Utf-8"));
    row("Memo1_Escape", memo, {});
    row("Memo2_Escape", memo, {});
    row("Button20", button, QStringLiteral("加密"));
    row("Button25", button, QStringLiteral("解密"));
    // "关于"
    row("Label1", label, marvessa::PublisherHost(marvessa::PublisherAddress()));
    // "乱码恢复"
    row("GarbledTextMemo", memo, {});
    row("RepairButton", button, QStringLiteral("恢复"));
    row("CopyRepairedTextButton", button, QStringLiteral("复制"));
    row("RepairedTextMemo", memo, {});
}

void WindowTest::controlDefaults() {
    QFETCH(QString, className);
    QFETCH(QString, text);
    QFETCH(bool, visible);
    WindowHarness window;
    // The tag of the current row is the object name that row() stored.
    const char* name = QTest::currentDataTag();
    QWidget* widget = window.control<QWidget>(name);
    QVERIFY(widget != nullptr);
    // The class name is compared exactly, so a control promoted to a subclass with its own
    // Q_OBJECT fails here even though a cast would accept it.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    if (auto* labelWidget = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(labelWidget->text(), text);
    } else if (auto* buttonWidget = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(buttonWidget->text(), text);
    } else {
        // What is neither a label nor a push button is read as a memo or an edit, with the
        // window's own text rules.
        QCOMPARE(window.text(name), text);
    }
    // A control on a tab that is not in front reports itself as not visible, so its page must be
    // shown first. Controls outside the tabs, such as Button1, have no page, and the call then
    // changes nothing.
    window.showPageOf(widget);
    QCOMPARE(widget->isVisible(), visible);
}

void WindowTest::memoReadingJoinsLinesWithCrLf_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\nb");
    QTest::newRow("lone LF") << QStringLiteral("a\nb") << QStringLiteral("a\r\nb");
    QTest::newRow("lone CR") << QStringLiteral("a\rb") << QStringLiteral("a\r\nb");
    // Only CR followed by LF counts as one break. Here LF comes first, so it ends one line and the
    // lone CR ends another, which gives an empty line between a and b.
    QTest::newRow("LF CR is two breaks")
        << QStringLiteral("a\n\rb") << QStringLiteral("a\r\n\r\nb");
    QTest::newRow("break at the end") << QStringLiteral("a\r\n") << QStringLiteral("a\r\n");
    QTest::newRow("only breaks") << QStringLiteral("\r\n\r\n") << QStringLiteral("\r\n\r\n");
    // QTextDocument::toPlainText() turns a no-break space into a space and a line separator into a
    // newline, so reading a memo that way would fail this row.
    QTest::newRow("no-break space and line separator kept")
        << QStringLiteral("a\u00A0b\u2028c") << QStringLiteral("a\u00A0b\u2028c");
    // An unpaired surrogate has no valid UTF-8 form, so the text must stay in UTF-16 units the
    // whole way to come back unchanged.
    QTest::newRow("surrogate pair and lone surrogate")
        << QString::fromUtf16(u"\U0001F600x\xD800") << QString::fromUtf16(u"\U0001F600x\xD800");
}

void WindowTest::memoReadingJoinsLinesWithCrLf() {
    QFETCH(QString, written);
    QFETCH(QString, read);
    WindowHarness window;
    window.setText("Memo1_Escape", written);
    QCOMPARE(window.text("Memo1_Escape"), read);
}

void WindowTest::writesStopAtFirstNul_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    // The same three cases run on a memo and on a line edit, since the two are written by
    // different WriteText overloads.
    for (const char* control : {"Memo1_Escape", "Edit1_utf8"}) {
        const QString name = QString::fromLatin1(control);
        // The length 5 is given explicitly because fromUtf16 would otherwise stop at the NUL
        // itself, and the row would test nothing.
        QTest::addRow("%s: inner NUL", control)
            << name << QString::fromUtf16(u"ab\0cd", 5) << QStringLiteral("ab");
        // With the NUL in front nothing is left, so the control ends up empty and "cd" is dropped.
        QTest::addRow("%s: leading NUL", control)
            << name << QString::fromUtf16(u"\0cd", 3) << QString();
        QTest::addRow("%s: trailing NULs", control)
            << name << QString::fromUtf16(u"ab\0\0", 4) << QStringLiteral("ab");
    }
}

void WindowTest::writesStopAtFirstNul() {
    QFETCH(QString, control);
    QFETCH(QString, written);
    QFETCH(QString, read);
    WindowHarness window;
    window.setText(qPrintable(control), written);
    QCOMPARE(window.text(qPrintable(control)), read);
}

void WindowTest::equalWriteRaisesNoChange() {
    WindowHarness window;
    auto* memo = window.control<QPlainTextEdit>("Memo1_txtfanzhuan");
    auto* edit = window.control<QLineEdit>("Edit1_utf8");
    // The spies start after the window is built, so changes made during its construction are not
    // counted.
    QSignalSpy memoChanges(memo, &QPlainTextEdit::textChanged);
    QSignalSpy editChanges(edit, &QLineEdit::textChanged);

    window.setText("Memo1_txtfanzhuan", u"one\r\ntwo");
    window.setText("Edit1_utf8", u"one");
    // Exactly one signal per write also rules out clearing the box first and then inserting the
    // text, which would give two once the box holds something.
    QCOMPARE(memoChanges.count(), 1);
    QCOMPARE(editChanges.count(), 1);

    window.setText("Memo1_txtfanzhuan", u"one\r\ntwo");
    window.setText("Memo1_txtfanzhuan", u"one\ntwo");  // the same text once in the box
    window.setText("Edit1_utf8", u"one");
    // The length 8 covers "one", the NUL and "more"; without it the view would end at the NUL and
    // the cut would not be tested.
    window.setText("Edit1_utf8", std::u16string_view(u"one\0more", 8));  // cut to the same text
    QCOMPARE(memoChanges.count(), 1);
    QCOMPARE(editChanges.count(), 1);

    // The digest results change only when the input line really changes.
    window.setText("Edit1_MD5", u"abc");
    auto* md5 = window.control<QLineEdit>("Edit2_MD5_32");
    // Created after the first "abc", so the change from empty to the first digest is not counted.
    QSignalSpy digestChanges(md5, &QLineEdit::textChanged);
    window.setText("Edit1_MD5", u"abc");
    QCOMPARE(digestChanges.count(), 0);
}

// The rows fit one rule: a full stop is added when the last character sorts after "." (U+002E). A
// digit (U+0031 for "1") and "/" (U+002F) get one; "-" (U+002D) and ")" (U+0029) do not, and
// neither does "." itself. Empty text stays empty.
void WindowTest::errorBoxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << QStringLiteral("abc") << QStringLiteral("abc.");
    QTest::newRow("digit") << QStringLiteral("at position 1") << QStringLiteral("at position 1.");
    QTest::newRow("Chinese") << QStringLiteral("错误") << QStringLiteral("错误.");
    QTest::newRow("already a full stop") << QStringLiteral("done.") << QStringLiteral("done.");
    QTest::newRow("hyphen sorts before full stop") << QStringLiteral("a-") << QStringLiteral("a-");
    QTest::newRow("closing parenthesis") << QStringLiteral("(x)") << QStringLiteral("(x)");
    QTest::newRow("slash sorts after full stop") << QStringLiteral("a/") << QStringLiteral("a/.");
    QTest::newRow("empty") << QString() << QString();
}

void WindowTest::errorBoxText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(marvessa::ErrorBoxText(message), shown);
}

// A failing handler shows its message with the "." rule; its target keeps
// its text and the next click works as usual.
void WindowTest::handlerErrorShownAndWindowStaysUsable() {
    WindowHarness window;
    window.setText("Memo_1_URLEncode", u"kept");
    // A percent sign with no digits after it cannot be decoded, which makes the handler fail.
    window.setText("Memo_2_URLEncode", u"%");
    window.click("Button8");
    QCOMPARE(window.dialogs.errors,
             QStringList{
                 QStringLiteral("Error decoding URL style (%XX) encoded string at position 1.")});
    QCOMPARE(window.text("Memo_1_URLEncode"), QStringLiteral("kept"));

    window.setText("Edit2_QuWeiMa", u"abc");
    window.click("Button19");
    // The errors add up over the whole test, so each step checks the new size and then looks only
    // at the last entry.
    QCOMPARE(window.dialogs.errors.size(), 2);
    QCOMPARE(window.dialogs.errors.back(), QStringLiteral("'abc' is not a valid integer value."));

    window.setText("Memo1_AES", u"kept too");
    window.setText("Memo2_AES", QString(30, u'A'));
    window.click("Button28");
    QCOMPARE(window.dialogs.errors.size(), 3);
    QCOMPARE(window.dialogs.errors.back(), QStringLiteral("Invalid buffer size for decryption."));
    QCOMPARE(window.text("Memo1_AES"), QStringLiteral("kept too"));

    // Both forms of an encoded space are covered: "%20" and "+" each become one space.
    window.setText("Memo_2_URLEncode", u"a%20b+c");
    window.click("Button8");
    QCOMPARE(window.text("Memo_1_URLEncode"), QStringLiteral("a b c"));
    // Still three, so the successful click added no box.
    QCOMPARE(window.dialogs.errors.size(), 3);
    QVERIFY(window.form.isVisible());
}

// An error of a kind no handler expects (here a std::runtime_error from the
// information box) ends the handler like any other: the wrapper shows it in
// the error box as the program's own fault, not as a mistake in the input,
// instead of letting it end the program.
void WindowTest::unexpectedHandlerErrorShownAndWindowStaysUsable() {
    // The window is built by hand because the harness always brings its own CapturingDialogs. The
    // dialogs are declared first so that they outlive the window that uses them.
    FailingMessageDialogs dialogs;
    marvessa::MainWindow form(dialogs);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* characters = form.findChild<QLineEdit*>(QStringLiteral("Edit1_QuWeiMa"));
    auto* codes = form.findChild<QLineEdit*>(QStringLiteral("Edit2_QuWeiMa"));
    auto* button = form.findChild<QPushButton*>(QStringLiteral("Button18"));
    QVERIFY(characters && codes && button);
    // The empty edit is what leads the handler to the throwing information box, so this condition
    // is checked before the click.
    QVERIFY(characters->text().isEmpty());

    QTest::mouseClick(button, Qt::LeftButton);  // empty input: the box is asked for
    QCOMPARE(
        dialogs.errors,
        QStringList{QStringLiteral("程序内部错误（不是输入的问题）：message box unavailable.")});

    characters->setText(QStringLiteral("中"));
    QTest::mouseClick(button, Qt::LeftButton);
    // 中 is D6 D0 in GB 2312. Taking A0 from each byte gives 36 and 30 in hexadecimal, which is row
    // 54 and cell 48, written as 5448.
    QCOMPARE(codes->text(), QStringLiteral("中(5448)"));
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY(form.isVisible());
}

// The target is the edit the button writes to; its input is the other edit of the pair, which
// starts empty and is left that way.
void WindowTest::emptyQuWeiInputShowsMessage_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("target");
    QTest::newRow("characters to codes")
        << QStringLiteral("Button18") << QStringLiteral("Edit2_QuWeiMa");
    QTest::newRow("code to character")
        << QStringLiteral("Button19") << QStringLiteral("Edit1_QuWeiMa");
}

void WindowTest::emptyQuWeiInputShowsMessage() {
    QFETCH(QString, button);
    QFETCH(QString, target);
    WindowHarness window;
    window.setText(qPrintable(target), QString());
    window.click(qPrintable(button));
    // Comparing the whole list also proves that the box appeared once only.
    QCOMPARE(window.dialogs.messages, QStringList{QStringLiteral("内容不可为空.")});
    QVERIFY(window.dialogs.errors.isEmpty());
    QCOMPARE(window.text(qPrintable(target)), QString());
}

void WindowTest::updateAddress() {
    WindowHarness window;
    // The version is read from the hidden edit, so this also ties that edit to the address.
    const QString address =
        marvessa::UpdateAddress(marvessa::PublisherAddress(), marvessa::kProductCode.toString(),
                                window.text("Edit_SoftVer"));
    QCOMPARE(address, marvessa::PublisherAddress() + QStringLiteral("/?v=Tessaril1.01.20190908"));
    // A base address that already ends in a slash must not get a second one before "?v=".
    QCOMPARE(marvessa::UpdateAddress(QStringLiteral("https://example.org/"),
                                     QStringLiteral("Tessaril"), QStringLiteral("1.0")),
             QStringLiteral("https://example.org/?v=Tessaril1.0"));
}

// "软件更新" hands the update address to the desktop's URL service.
void WindowTest::updateButtonOpensTheUpdateAddress() {
    // Handlers are registered per scheme, so it is taken from the address itself and the test
    // holds for either http or https.
    const QString scheme = QUrl(marvessa::PublisherAddress()).scheme();
    QVERIFY(!scheme.isEmpty());
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    // The registration applies to the whole process, and a failed check returns early, so a scope
    // guard removes it. The guard is declared after the catcher and therefore runs before the
    // catcher is destroyed.
    const auto unset = qScopeGuard([&] { QDesktopServices::unsetUrlHandler(scheme); });
    WindowHarness window;
    window.click("Button2");
    QCOMPARE(window.dialogs.errors, QStringList());
    QVERIFY(window.form.isVisible());
    // No waiting is needed, because the handler slot has already run when the click returns.
    QCOMPARE(catcher.opened.size(), 1);
    const QUrl& url = catcher.opened.front();
    QCOMPARE(url.toString(),
             marvessa::PublisherAddress() + QStringLiteral("/?v=Tessaril1.01.20190908"));
    QCOMPARE(url.host(), QUrl(marvessa::PublisherAddress()).host());
    // A doubled slash between address and query would show up here as "//".
    QCOMPARE(url.path(), QStringLiteral("/"));
    QCOMPARE(url.query(), QStringLiteral("v=Tessaril1.01.20190908"));
}

void WindowTest::aboutShowsPublisherHost() {
    // The scheme and a closing slash are dropped, a port is kept, and an address without a scheme
    // comes back unchanged.
    QCOMPARE(marvessa::PublisherHost(QStringLiteral("https://marvessa.net")),
             QStringLiteral("marvessa.net"));
    QCOMPARE(marvessa::PublisherHost(QStringLiteral("http://example.org:8080/")),
             QStringLiteral("example.org:8080"));
    QCOMPARE(marvessa::PublisherHost(QStringLiteral("example.org")), QStringLiteral("example.org"));
    WindowHarness window;
    auto* label = window.control<QLabel>("Label1");
    // Plain text keeps the label from reading its content as rich text.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(!label->text().contains(QStringLiteral("://")));
}

void WindowTest::missingThemeReportedAndDefaultLookKept() {
    CapturingDialogs dialogs;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The style sheet belongs to the application, which all tests in this program share, so the
    // old one is kept for the comparison and for putting it back.
    const QString before = application->styleSheet();
    QVERIFY(!marvessa::ApplyTheme(*application, QStringLiteral("NoSuchTheme"), dialogs));
    QCOMPARE(dialogs.startupErrors, QStringList{QStringLiteral("Style 'NoSuchTheme' not found")});
    QCOMPARE(application->styleSheet(), before);
    // A name that leads through a path is refused like an unknown one, even though it ends in the
    // name of a theme that exists.
    QVERIFY(!marvessa::ApplyTheme(*application, QStringLiteral("../themes/Luna"), dialogs));

    QVERIFY(marvessa::ApplyTheme(*application, QStringLiteral("Luna"), dialogs));
    QVERIFY(application->styleSheet().contains(QStringLiteral("QPushButton")));
    // One box for each refused name; applying Luna added none.
    QCOMPARE(dialogs.startupErrors.size(), 2);
    application->setStyleSheet(before);
}

// Style sheets and uic's parentless pages must not cost any control the
// window's font, or the digest labels no longer line up with their edits.
void WindowTest::everyControlHasWindowFontUnderTheme() {
    CapturingDialogs dialogs;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The theme is set before the window exists, so the controls are created and shown under its
    // style sheet.
    QVERIFY(marvessa::ApplyTheme(*application, QStringLiteral("Luna"), dialogs));
    {
        WindowHarness window;
        // The search goes through all levels, so inner widgets such as a memo's viewport are
        // checked as well.
        for (QWidget* control : window.form.findChildren<QWidget*>()) {
            // value(0) gives an empty string for an empty family list, which fails the check
            // instead of reading out of range. A font sized in points reports a pixel size of -1
            // and fails too.
            QVERIFY2(control->font().families().value(0) == QStringLiteral("宋体") &&
                         control->font().pixelSize() == 12,
                     qPrintable(control->objectName()));
        }
    }
    // The inner block has already destroyed the window, so no open window is restyled here.
    application->setStyleSheet(QString());
}

void WindowTest::exitButtonCloses() {
    WindowHarness window;
    QVERIFY(window.form.isVisible());
    window.click("Button1");
    // Closing hides the window at once, and the empty message list shows that no question was
    // asked first.
    QVERIFY(!window.form.isVisible());
    QVERIFY(window.dialogs.messages.isEmpty());
}

void WindowTest::fileButtonsAskTheDialogs_data() {
    // Byte arrays fit here because the harness takes object names as const char*, which
    // constData() gives directly.
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("edit");
    QTest::newRow("phrase dictionary") << QByteArray("Button_PhraseDictionary") << QByteArray("Edit_PhraseDictionary");
    QTest::newRow("pinyin dictionary") << QByteArray("Button_PinyinDictionary") << QByteArray("Edit_PinyinDictionary");
}

// Every button that picks a file asks the window's dialogs, so that no real
// file dialog opens under a test; a cancelled choice changes nothing.
void WindowTest::fileButtonsAskTheDialogs() {
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, edit);
    WindowHarness window;
    window.setText(edit.constData(), u"before");
    // No answer has been set yet, so the chooser returns an empty list, just as a cancelled dialog
    // does.
    window.click(button.constData());
    QCOMPARE(window.text(edit.constData()), QStringLiteral("before"));
    // From here on the chooser answers with this path. The test creates no such file, and the edit
    // is still expected to take the path without an error box.
    window.dialogs.filesToOpen = {QStringLiteral("/tmp/chosen.txt")};
    window.click(button.constData());
    QCOMPARE(window.text(edit.constData()), QStringLiteral("/tmp/chosen.txt"));
    QVERIFY(window.dialogs.errors.isEmpty());
}

// Creates the QApplication that the widgets need and runs every test slot. The include after it
// brings in the meta-object code for the Q_OBJECT classes, which has to be here because they are
// declared in this .cpp and not in a header.
QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
